#pragma once
// Small routines beside the cloud client that other subsystems call: the role-permission check
// on the local database, the banknote-list parser of the cash machine and the splitter of a
// taxpayer number and its check digit. (The CUIT formatter is the settings store's.)

#include <QList>
#include <QString>

// True when the role of the user may do the operation ("INSERT", "UPDATE", "DELETE"; anything
// else reads the edit right) on the table, or, with no table, holds the named permission. A role
// without a live (not deleted) row for it is granted. Databases older than version 14 have no
// role permissions: everything is granted. Waits out a locked database; any other database
// error is logged and raised as "Error al verificar permiso desde FS: " + the message (error
// receives the message).
bool VerificarPermisoConexionPropia(const QString& Tabla, const QString& Operacion, const QString& Permiso,
                                    const QString& Usuario, QString& Error);

struct TBillete {
  double valor = 0;   // the denomination in currency units
  int cantidad = 0;   // the number of notes
};

// "1000:2;50000:1" (value in cents, colon, count; pairs joined by semicolons) into the entries
// {10.00, 2}, {500.00, 1}. A part that is not an integer raises.
void ParsearBilletes(const QString& Lista, QList<TBillete>& Billetes);

struct TRucDv {
  QString RUC;
  QString DV;
};

// "80012345DV7" gives {"80012345", "7"}; a number without "dv" gives it whole and an empty DV.
// Compared in lower case.
TRucDv SepararRUCyDV(const QString& Texto);
