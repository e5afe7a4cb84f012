#pragma once
// The receivables report from 2008 in the program: its module as the family
// "N21" of the report session (type "N" of periods ending on or after
// 2008-01-01, and "N21"), with the rows of a new report made of the position
// dictionary, and the opener "InpN21JB.OtworzSprawozdanie" among the main
// window's openers.
void ZarejestrujRbN();
