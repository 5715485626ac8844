#pragma once
// The numbers the synchronisation writes and reads: the codes of its rows in the event table
// Registro (InsertarRegistro) and the synchronisation kinds of Modelos.iTipoSincro.

namespace CodigoRegistro {
inline constexpr int Sincronizacion = 5;        // "Inciando Sincronizacion", "Fin Sincronizacion"
inline constexpr int ErrorSincronizacion = 6;   // a table that failed; a run that ended with errors
inline constexpr int CreacionTabla = 11;        // a local table created from the cloud's model
inline constexpr int SubidaTabla = 13;          // the upload of a table's unsent rows began or ended
inline constexpr int ErrorRegistroRemoto = 14;  // the cloud refused an uploaded row
inline constexpr int DescargaTabla = 15;        // rows of a table downloaded into the local database
inline constexpr int ErrorRegistroLocal = 16;   // an uploaded row could not be marked sent locally
}  // namespace CodigoRegistro

namespace TipoSincro {
inline constexpr int SoloLocal = 0;      // never sent, never downloaded
inline constexpr int DesdeNube = 1;      // cloud to local: downloaded (and written in the cloud first)
inline constexpr int HaciaNube = 2;      // local to cloud: unsent rows uploaded
inline constexpr int AmbosSentidos = 3;  // both ways

inline bool SeDescarga(int tipo) { return tipo == DesdeNube || tipo == AmbosSentidos; }
inline bool SeSube(int tipo) { return tipo == HaciaNube || tipo == AmbosSentidos; }
}  // namespace TipoSincro
