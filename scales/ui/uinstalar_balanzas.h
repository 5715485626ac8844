#pragma once
// Installs what the label scales give the rest of the program: the product list's scale hooks
// (its check list, the price upload, the scale list window). Called once at start-up.
void InstalarBalanzas();
