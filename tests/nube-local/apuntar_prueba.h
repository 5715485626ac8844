#pragma once
// What --apuntar-config writes into an installation's settings: a settings file whose "local"
// section holds Clave with its earlier value and an unrelated "Zoom" is pointed at the stand-in,
// and the file read back gives both values as they then stand.

#include "platform/json.h"
#include "tools/nube-local/apuntar.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

struct TLocalApuntado {
  QString Valor;  // Clave after the rewrite
  QString Zoom;   // the unrelated key, which must stay
};

inline TLocalApuntado ApuntarLocal(const TNubeLocal& Nube, const QString& Carpeta, const QString& Clave,
                                   const QString& Anterior) {
  const QString config = Carpeta + QStringLiteral("/config.json");
  {
    QFile f(config);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"local\": {\"%1\": \"%2\", \"Zoom\": \"150\"}}").arg(Clave, Anterior).toUtf8());
  }
  ApuntarConfiguracionANube(config, Nube);
  QFile f(config);
  TJsonDocumento d;
  if (!f.open(QIODevice::ReadOnly) || !JsonParsear(f.readAll(), d)) {
    ADD_FAILURE() << "no se pudo leer " << config.toStdString();
    return {};
  }
  const TJsonValor* local = JsonMiembro(d, "local");
  if (!local) {
    ADD_FAILURE() << "config.json sin la sección local";
    return {};
  }
  return {JsonTexto(*local, Clave), JsonTexto(*local, QStringLiteral("Zoom"))};
}
