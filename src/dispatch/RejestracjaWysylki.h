#pragma once
// Dispatch in the program: its openers among the main window's and the
// services it fills for the libraries below register here.
void ZarejestrujWysylke();
