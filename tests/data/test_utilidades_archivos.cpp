// File, folder and zip chores of the general utilities, on real files in a private folder.
#include "tests/support/entorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <fcntl.h>
#include <linux/fs.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Runs the file, folder and zip helpers on real files under the fixture's own folder, and checks
// both the result and what is left on disk. Tests build their input with small helpers that write
// files or zips, call the function, and read the outcome back. Failure cases matter as much as
// success: a rejected or failed call must leave no partial output. Permissions and file dates are
// set and read on disk, so their results rest on the file system in use.
class UtilidadesArchivos : public EntornoDatos {
protected:
  QString Ruta(const QString& nombre) const { return Carpeta() + "/" + nombre; }

  // Creates the missing parent folders, so tests can name nested paths directly. A failed
  // assertion here leaves only this helper, not the test that called it.
  void Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
  }

  static QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // The marker text tells a file that cannot be opened from an empty one, which would read as no
    // bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
  }

  // A zip written entry by entry with the names given, as an outside tool could write it.
  void CrearZip(const QString& ruta, const QList<QPair<QString, QByteArray>>& entradas) {
    QuaZip zip(ruta);
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& [nombre, datos] : entradas) {
      QuaZipFile f(&zip);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(nombre)));
      f.write(datos);
      // QuaZip allows one open entry per archive, so each is closed before the next is opened, and
      // the archive last.
      f.close();
    }
    zip.close();
  }
};

// Makes one file impossible to delete: immutable for root, a read-only folder for others.
class TArchivoIndeleble {
public:
  // Root ignores folder permissions, so it needs the immutable flag. For other users, deleting a
  // file requires write permission on its folder, and taking that away is enough.
  explicit TArchivoIndeleble(const QString& archivo) : m_archivo(archivo) {
    if (geteuid() == 0) {
      m_inmutable = CambiarInmutable(true);
    } else {
      m_carpeta = QFileInfo(archivo).absolutePath();
      m_soloLectura = QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::ExeOwner);
    }
  }
  // Undoes just the protection that was applied, so that the folder can be cleaned up afterwards.
  ~TArchivoIndeleble() {
    if (m_inmutable) CambiarInmutable(false);
    if (m_soloLectura) QFile::setPermissions(m_carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // False when neither protection could be set, for example on a file system without the immutable
  // flag. Ask before relying on the file surviving.
  bool Activo() const { return m_inmutable || m_soloLectura; }

private:
  bool CambiarInmutable(bool activar) {
    const int fd = ::open(QFile::encodeName(m_archivo).constData(), O_RDONLY);
    if (fd < 0) return false;
    int banderas = 0;
    // The current flags are read first and one bit is changed, so the file's other flags are kept.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
    if (ok) {
      banderas = activar ? (banderas | FS_IMMUTABLE_FL) : (banderas & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
    }
    ::close(fd);
    return ok;
  }

  QString m_archivo, m_carpeta;
  // Each flag records a protection that really took effect; the destructor relies on them.
  bool m_inmutable = false, m_soloLectura = false;
};

}  // namespace

TEST_F(UtilidadesArchivos, ComprimirYDescomprimirDevuelvenLosMismosArchivos) {
  Escribir(Ruta("origen/año.txt"), "contenido ñ");
  Escribir(Ruta("origen/sub/datos.bin"), QByteArray(200000, 'x'));
  Escribir(Ruta("origen/script.sh"), "#!/bin/sh\n");
  // Sets the owner's execute permission, which must survive the trip through the zip and is
  // checked at the end.
  QFile::setPermissions(Ruta("origen/script.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const QString zip = Ruta("paquete.zip");
  ASSERT_TRUE(ComprimirArchivos({Ruta("origen/año.txt"), Ruta("origen/sub/datos.bin"), Ruta("origen/script.sh")}, zip));

  QuaZip lectura(zip);
  ASSERT_TRUE(lectura.open(QuaZip::mdUnzip));
  // Entries carry the bare file names.
  EXPECT_EQ(lectura.getFileNameList(), QStringList({"año.txt", "datos.bin", "script.sh"}));
  lectura.close();

  ASSERT_TRUE(DescomprimirZip(zip, Ruta("destino")));
  EXPECT_EQ(Leer(Ruta("destino/año.txt")), QByteArray("contenido ñ"));
  EXPECT_EQ(Leer(Ruta("destino/datos.bin")), QByteArray(200000, 'x'));
  EXPECT_TRUE(QFileInfo(Ruta("destino/script.sh")).isExecutable());
}

TEST_F(UtilidadesArchivos, DescomprimirCreaCarpetasYReemplazaArchivos) {
  Escribir(Ruta("destino/a/b.txt"), "viejo");
  // Covers a folder entry, a file that already exists at the destination, and a name with a
  // backslash, which must become the folder c with d.txt inside.
  CrearZip(Ruta("z.zip"), {{"a/", {}}, {"a/b.txt", "nuevo"}, {"c\\d.txt", "barra invertida"}});
  ASSERT_TRUE(DescomprimirZip(Ruta("z.zip"), Ruta("destino")));
  EXPECT_EQ(Leer(Ruta("destino/a/b.txt")), QByteArray("nuevo"));
  EXPECT_EQ(Leer(Ruta("destino/c/d.txt")), QByteArray("barra invertida"));
}

TEST_F(UtilidadesArchivos, UnZipQueSaleDeLaCarpetaSeRechazaSinEscribirNada) {
  // In each case a good entry comes before the bad one. Extracting while checking would already
  // have written bueno.txt, so its absence shows that a bad name stops everything before the first
  // write. In the second case, sub goes down one level and the two ".." go up two, ending one
  // above the destination.
  const QList<QPair<QString, QByteArray>> casos[] = {
      {{"bueno.txt", "ok"}, {"../fuera.txt", "malo"}},
      {{"bueno.txt", "ok"}, {"sub/../../fuera.txt", "malo"}},
      {{"bueno.txt", "ok"}, {"..\\fuera.txt", "malo"}},
      {{"bueno.txt", "ok"}, {Ruta("fuera.txt"), "malo"}},
  };
  int n = 0;
  for (const auto& entradas : casos) {
    const QString zip = Ruta(QString("malo%1.zip").arg(n++));
    CrearZip(zip, entradas);
    // The destination sits two levels down, so a file that escaped by one level would land in
    // destino, still inside the test's folder, where it is looked for.
    const QString destino = Ruta("destino/interior");
    EXPECT_FALSE(DescomprimirZip(zip, destino)) << entradas.last().first.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Ruta("destino/fuera.txt")));
    EXPECT_FALSE(QFileInfo::exists(Ruta("fuera.txt")));
    EXPECT_FALSE(QFileInfo::exists(destino + "/bueno.txt"));
  }
}

TEST_F(UtilidadesArchivos, NombresDeEntradaSeguros) {
  // Two dots are refused only when they are a whole part of the path; inside a longer name, as in
  // "a..b.txt" or "..a/b", they are ordinary characters.
  for (const char* nombre : {"a.txt", "carpeta/", "a/b/c.txt", "a..b.txt", "..a/b"})
    EXPECT_TRUE(EsNombreEntradaZipSeguro(nombre)) << nombre;
  // Covers the empty name, absolute paths, drive letters and ".." with either kind of slash. The
  // last name would resolve to plain b, inside the folder, and is refused all the same.
  for (const char* nombre : {"", "/etc/passwd", "\\x", "C:/x", "c:x", "..", "a/../../b", "a\\..\\b"})
    EXPECT_FALSE(EsNombreEntradaZipSeguro(nombre)) << nombre;
}

TEST_F(UtilidadesArchivos, ZipsDanadosOAusentesDanFalso) {
  Escribir(Ruta("roto.zip"), "esto no es un zip");
  EXPECT_FALSE(DescomprimirZip(Ruta("roto.zip"), Ruta("destino")));
  EXPECT_FALSE(DescomprimirZip(Ruta("no-existe.zip"), Ruta("destino")));
  // A listed file that is missing leaves no half-written zip behind.
  Escribir(Ruta("uno.txt"), "1");
  // The first file is good and the second is missing: one absence fails the whole call.
  EXPECT_FALSE(ComprimirArchivos({Ruta("uno.txt"), Ruta("falta.txt")}, Ruta("salida.zip")));
  EXPECT_FALSE(QFileInfo::exists(Ruta("salida.zip")));
}

TEST_F(UtilidadesArchivos, CopiarArchivoReemplazaYConservaLaFecha) {
  Escribir(Ruta("origen.txt"), "datos nuevos");
  // A date well in the past cannot be confused with the moment of the copy.
  const QDateTime fecha(QDate(2021, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
  {
    // The time is set on an open file, and the inner block closes it before the copy starts.
    QFile f(Ruta("origen.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(fecha, QFileDevice::FileModificationTime));
  }
  // The old content is longer than the new, so a copy that did not truncate would leave a visible
  // tail.
  Escribir(Ruta("destino.txt"), "datos viejos y más largos");
  ASSERT_TRUE(CopiarArchivo(Ruta("origen.txt"), Ruta("destino.txt")));
  EXPECT_EQ(Leer(Ruta("destino.txt")), QByteArray("datos nuevos"));
  EXPECT_EQ(QFileInfo(Ruta("destino.txt")).lastModified().toUTC(), fecha);

  // A copy onto itself keeps the file whole.
  EXPECT_TRUE(CopiarArchivo(Ruta("origen.txt"), Ruta("origen.txt")));
  EXPECT_EQ(Leer(Ruta("origen.txt")), QByteArray("datos nuevos"));

  // A missing source leaves the destination as it was.
  EXPECT_FALSE(CopiarArchivo(Ruta("falta.txt"), Ruta("destino.txt")));
  EXPECT_EQ(Leer(Ruta("destino.txt")), QByteArray("datos nuevos"));
  // The destination's folder is not created by the copy; its absence is a failure.
  EXPECT_FALSE(CopiarArchivo(Ruta("origen.txt"), Ruta("no/existe/copia.txt")));
}

TEST_F(UtilidadesArchivos, BorrarArchivosRespetaMascaraExcepcionesYCarpetas) {
  for (const char* n : {"a.log", "B.LOG", "guardar.log", "c.txt"}) Escribir(Ruta(QString("logs/") + n), "x");
  // This folder's name matches the mask, yet it must stay, as only files are deleted. B.LOG does
  // go, since the mask ignores case.
  QDir().mkpath(Ruta("logs/carpeta.log"));
  EXPECT_TRUE(BorrarArchivosDeCarpeta(Ruta("logs"), "*.log", {"guardar.log"}));
  QStringList quedan = QDir(Ruta("logs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  EXPECT_EQ(quedan, QStringList({"c.txt", "carpeta.log", "guardar.log"}));
  // Nothing to delete counts as success, whether no file matches or the folder does not exist.
  EXPECT_TRUE(BorrarArchivosDeCarpeta(Ruta("logs"), "*.zip", {}));
  EXPECT_TRUE(BorrarArchivosDeCarpeta(Ruta("no-existe"), "*", {}));
}

TEST_F(UtilidadesArchivos, BorrarArchivosInformaUnBorradoFallidoAunqueElUltimoFuncione) {
  Escribir(Ruta("logs/a.log"), "x");
  Escribir(Ruta("logs/z.log"), "x");
  // Created after both files because a read-only folder would stop them from being written. As
  // root only a.log is protected and z.log can go, so a later success must not hide the earlier
  // failure; for other users the folder protects both.
  TArchivoIndeleble indeleble(Ruta("logs/a.log"));
  // Without protection the deletion would succeed and the expectations below would fail for no
  // good reason.
  if (!indeleble.Activo()) GTEST_SKIP() << "no se puede proteger un archivo aquí";
  EXPECT_FALSE(BorrarArchivosDeCarpeta(Ruta("logs"), "*.log", {}));
  EXPECT_TRUE(QFileInfo::exists(Ruta("logs/a.log")));
}

TEST_F(UtilidadesArchivos, AgregarLineaArchivoCreaYAgrega) {
  AgregarLineaArchivo("uno", Ruta("lineas.txt"));
  AgregarLineaArchivo("dos ñ", Ruta("lineas.txt"));
  EXPECT_EQ(Leer(Ruta("lineas.txt")), QString("uno\ndos ñ\n").toUtf8());
  // A missing file is created, but not a missing folder: that throws.
  EXPECT_THROW(AgregarLineaArchivo("x", Ruta("no/existe/lineas.txt")), Excepcion);
}

TEST_F(UtilidadesArchivos, ArchivoTemporalPDFNuevoYExclusivo) {
  const QString a = ObtenerNombreArchivoTemporalPDF();
  const QString b = ObtenerNombreArchivoTemporalPDF();
  const QFileInfo info(a);
  EXPECT_TRUE(info.fileName().startsWith("tmp")) << a.toStdString();
  EXPECT_TRUE(info.fileName().endsWith(".pdf"));
  EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  // The file already exists, empty, when its name is returned. That reserves the name, so the
  // second call has to give another.
  EXPECT_TRUE(info.isFile());
  EXPECT_EQ(info.size(), 0);
  EXPECT_NE(a, b);
  // The files are left to the caller, so the test removes them itself.
  QFile::remove(a);
  QFile::remove(b);
}

TEST_F(UtilidadesArchivos, ExisteArchivoEnCarpetaPrograma) {
  // The test's own executable is a file sure to be in the program's folder.
  EXPECT_TRUE(ExisteArchivoEnCarpetaPrograma(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
  EXPECT_FALSE(ExisteArchivoEnCarpetaPrograma("no-existe-en-programa.xyz"));
}

// The two-field reader: blocks of 4,096 bytes with a line across their boundary, CR LF, a last
// line without a line feed, and either field compared (both always given back).
TEST_F(UtilidadesArchivos, ArchivoClaveValorEntreBloquesYSinSaltoFinal) {
  const QString archivo = Ruta(QStringLiteral("cache.txt"));
  QByteArray contenido;
  contenido += "sin separador\r\n";
  while (contenido.size() < 4090) contenido += "relleno ; x\n";
  contenido += "  afiliado-borde ;  clave-borde  \r\n";  // crosses the 4,096-byte block boundary
  for (int i = 0; i < 500; ++i) contenido += "a" + QByteArray::number(i) + ";v" + QByteArray::number(i) + "\n";
  // Only the first semicolon separates; the second belongs to the value, which comes back as
  // "PEREZ; JUAN".
  contenido += "20123456;PEREZ; JUAN\n";
  contenido += "ultimo;Ñandú fin";
  Escribir(archivo, contenido);
  struct Caso {
    TCampoClaveValor campo;
    QString buscado;
    bool ok;
    QString primero;
    QString segundo;
  };
  const auto S = TCampoClaveValor::Segundo;
  const auto P = TCampoClaveValor::Primero;
  // The expected fields have no outer spaces, so both are trimmed. Comparison is exact: "V1" does
  // not find v1, and "2012345" does not find the longer number that starts with it. A line without
  // a separator has no fields to match, and an empty search finds nothing.
  const Caso casos[] = {
      {S, QStringLiteral("clave-borde"), true, QStringLiteral("afiliado-borde"), QStringLiteral("clave-borde")},
      {S, QStringLiteral("v499"), true, QStringLiteral("a499"), QStringLiteral("v499")},
      {S, QStringLiteral("Ñandú fin"), true, QStringLiteral("ultimo"), QStringLiteral("Ñandú fin")},
      {S, QStringLiteral("x"), true, QStringLiteral("relleno"), QStringLiteral("x")},
      {S, QStringLiteral("V1"), false, {}, {}},
      {S, QStringLiteral("sin separador"), false, {}, {}},
      // A key is never found among the values, nor a value among the keys.
      {S, QStringLiteral("a7"), false, {}, {}},
      {P, QStringLiteral("v7"), false, {}, {}},
      {P, QStringLiteral("a7"), true, QStringLiteral("a7"), QStringLiteral("v7")},
      {P, QStringLiteral("afiliado-borde"), true, QStringLiteral("afiliado-borde"), QStringLiteral("clave-borde")},
      {P, QStringLiteral("20123456"), true, QStringLiteral("20123456"), QStringLiteral("PEREZ; JUAN")},
      {P, QStringLiteral("ultimo"), true, QStringLiteral("ultimo"), QStringLiteral("Ñandú fin")},
      {P, QStringLiteral("2012345"), false, {}, {}},
      {P, QString(), false, {}, {}},
  };
  for (const Caso& c : casos) {
    QString primero, segundo;
    EXPECT_EQ(BuscarEnArchivoClaveValor(archivo, c.buscado, primero, segundo, c.campo), c.ok) << c.buscado.toStdString();
    // The returned fields are compared only after a match; for a failed search the test demands
    // nothing of them.
    if (c.ok) {
      EXPECT_EQ(primero, c.primero) << c.buscado.toStdString();
      EXPECT_EQ(segundo, c.segundo) << c.buscado.toStdString();
    }
  }
  QString p, s;
  EXPECT_FALSE(BuscarEnArchivoClaveValor(Ruta(QStringLiteral("no-existe.txt")), QStringLiteral("x"), p, s));
}

TEST_F(UtilidadesArchivos, DescomprimirConservaSoloLaEjecucionDelDueno) {
  using P = QFileDevice;
  const QString zip = Ruta("permisos.zip");
  struct Entrada {
    const char* nombre;
    QFile::Permissions permisos;
    bool ejecutable;
  };
  // Every permission that must be gone after extraction, whatever the zip says.
  const QFile::Permissions grupoYOtros =
      P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther | P::ExeOther;
  // The last field is the expected result: a file ends up executable only if its owner could
  // execute it in the zip.
  const Entrada entradas[] = {
      {"mostrova-navegador", P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther |
                                 P::ExeOther, true},
      {"lib/datos.txt", P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther, false},
      // Execution granted to others only is not the owner's.
      {"ajeno.sh", P::ReadOwner | P::WriteOwner | P::ExeGroup | P::ExeOther, false},
      {"todo.sh", grupoYOtros | P::ReadOwner | P::WriteOwner | P::ExeOwner, true},
  };
  {
    QuaZip z(zip);
    ASSERT_TRUE(z.open(QuaZip::mdCreate));
    for (const Entrada& e : entradas) {
      // The permissions are set before the entry is opened, because its header is written at that
      // moment.
      QuaZipNewInfo info{QString::fromLatin1(e.nombre)};
      info.setPermissions(e.permisos);
      QuaZipFile f(&z);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly, info));
      f.write("x");
      f.close();
    }
    z.close();
  }
  ASSERT_TRUE(DescomprimirZip(zip, Ruta("programa")));
  for (const Entrada& e : entradas) {
    const QFileInfo extraido(Ruta("programa/") + QString::fromLatin1(e.nombre));
    ASSERT_TRUE(extraido.isFile()) << e.nombre;
    // For root, isExecutable() is true if any execute bit is set, so for ajeno.sh this also shows
    // that the group's and others' bits were dropped.
    EXPECT_EQ(extraido.isExecutable(), e.ejecutable) << e.nombre;
    EXPECT_TRUE(extraido.permissions() & P::ReadOwner) << e.nombre;
    EXPECT_TRUE(extraido.permissions() & P::WriteOwner) << e.nombre;
    EXPECT_EQ(extraido.permissions() & grupoYOtros, QFile::Permissions()) << e.nombre;
  }
}
