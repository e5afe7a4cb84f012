#pragma once
// Summaries in the program: their openers among the main window's and the
// services they fill for the libraries below register here.
void ZarejestrujZestawienia();
