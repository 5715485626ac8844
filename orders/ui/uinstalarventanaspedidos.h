#pragma once
// The tables' windows installer, called once by the start-up: the move dialog by factory name,
// and the program's modal runner for the account choice and the bill split.

void InstalarVentanasPedidos();
