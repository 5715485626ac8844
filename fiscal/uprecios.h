#pragma once
// The net of a gross amount under two percentage rates (VAT and the provincial rate):
// gross / ((rate 1 + rate 2) / 100 + 1). The serial driver's item lines and the second-generation
// Epson client both price their lines with it.

double PrecioSinImpuestos(double Bruto, double Tasa1, double Tasa2);
