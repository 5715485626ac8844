#pragma once
// The payment window by factory name ("TfrmCobrar"), run through the program's modal runner;
// installed once by the start-up.

void InstalarVentanaCobrar();
