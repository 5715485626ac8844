#pragma once
// The table-assignment window's factory, "TfrmAsignarMesas"; installed once at start-up.

void InstalarAsignarMesas();
