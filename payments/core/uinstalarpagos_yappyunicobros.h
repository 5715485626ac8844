#pragma once
// Installs the Yappy and Unicobros clients where the program reaches them: the Yappy configured
// test and the Unicobros client among the installed providers (settings/uproveedorespago.h, every
// other member kept as it was), and the Unicobros hook into the company loader.

void InstalarProveedoresYappyUnicobros();
