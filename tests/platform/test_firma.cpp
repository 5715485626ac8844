// The package signature check against key pairs and signatures made with the openssl command line.
#include "platform/firma.h"
#include "tests/support/firma_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetUp writes a 300003-byte package into a temporary directory, generates a key pair there and
// signs the package with it. The fixture tests then give the check that matching set, or a set
// with one part changed, first by file path and then with the bytes in memory. A rejection has to
// return false and also leave a text containing the expected cause, so a refusal for the wrong
// reason doesn't pass. The last test stands outside the fixture because it uses the key compiled
// into the program.
class FirmaPaquete : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    paquete = dir.filePath("paquete.zip");
    Escribir(paquete, QByteArray(300000, 'p') + "fin");
    par = FirmaPrueba::TParClaves::Generar(dir.path(), "fabricante");
    firma = par.Firmar(paquete);
  }
  // The assertion returns from this helper only, so the caller goes on after a failed open, with
  // the test already marked as failed. Buffered bytes reach the disk when f leaves scope, before
  // anyone signs or reads the file.
  static void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  }
  QTemporaryDir dir;
  QString paquete;
  FirmaPrueba::TParClaves par;
  QByteArray firma;
};

TEST_F(FirmaPaquete, LaFirmaDelFabricanteVerifica) {
  // A raw Ed25519 signature is 64 bytes; a hex or base64 form would be longer.
  ASSERT_EQ(firma.size(), 64);
  // Not empty at the start, so the check below proves that success clears the text.
  QString error = "previo";
  EXPECT_TRUE(VerificarFirmaArchivo(paquete, firma, par.ClavePublica, error));
  EXPECT_TRUE(error.isEmpty());
}

TEST_F(FirmaPaquete, TodoLoQueNoEsLaFirmaDelFabricanteSeRechaza) {
  const auto otro = FirmaPrueba::TParClaves::Generar(dir.path(), "otro");
  const auto ec = FirmaPrueba::TParClaves::Generar(dir.path(), "ec", "EC");
  const QString alterado = dir.filePath("alterado.zip");
  QByteArray bytes = FirmaPrueba::LeerArchivo(paquete);
  // The length stays the same, so only the content can give the change away.
  bytes[1000] = 'X';
  Escribir(alterado, bytes);
  QByteArray firmaCambiada = firma;
  // Flipping a bit changes the byte whatever its value; a fixed byte could match the real
  // signature by chance.
  firmaCambiada[10] = char(firmaCambiada[10] ^ 1);

  struct Caso {
    const char* nombre;
    QString archivo;
    QByteArray firma;
    QByteArray clave;
    const char* causa;
  };
  const Caso casos[] = {
      {"archivo alterado", alterado, firma, par.ClavePublica, "no corresponde"},
      {"firma alterada", paquete, firmaCambiada, par.ClavePublica, "no corresponde"},
      {"firma de otra clave", paquete, otro.Firmar(paquete), par.ClavePublica, "no corresponde"},
      {"otra clave pública", paquete, firma, otro.ClavePublica, "no corresponde"},
      {"sin firma", paquete, {}, par.ClavePublica, "0 bytes"},
      {"firma de otro tamaño", paquete, firma + "x", par.ClavePublica, "65 bytes"},
      {"sin clave", paquete, firma, {}, "no tiene clave"},
      {"clave ilegible", paquete, firma, "-----BEGIN PUBLIC KEY-----\nbasura\n-----END PUBLIC KEY-----\n", "no se puede leer"},
      {"clave que no es Ed25519", paquete, firma, ec.ClavePublica, "no es Ed25519"},
      {"archivo ausente", dir.filePath("no-existe.zip"), firma, par.ClavePublica, "no se puede leer"},
  };
  for (const Caso& c : casos) {
    QString error;
    EXPECT_FALSE(VerificarFirmaArchivo(c.archivo, c.firma, c.clave, error)) << c.nombre;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.causa))) << c.nombre << ": " << error.toStdString();
  }
}

TEST_F(FirmaPaquete, LosBytesEnMemoriaVerificanComoElArchivo) {
  const QByteArray bytes = FirmaPrueba::LeerArchivo(paquete);
  QByteArray alterados = bytes;
  alterados[5] = 'X';
  struct Caso {
    const char* nombre;
    QByteArray datos;
    QByteArray firma;
    QByteArray clave;
    bool valida;
    const char* causa;
  };
  // The row without bytes has a well-formed key and signature, so it is expected to fail as a
  // mismatch and not as a missing input.
  const Caso casos[] = {
      {"los bytes firmados", bytes, firma, par.ClavePublica, true, ""},
      {"bytes alterados", alterados, firma, par.ClavePublica, false, "no corresponde"},
      {"sin bytes", {}, firma, par.ClavePublica, false, "no corresponde"},
      {"sin firma", bytes, {}, par.ClavePublica, false, "0 bytes"},
      {"sin clave", bytes, firma, {}, false, "no tiene clave"},
  };
  for (const Caso& c : casos) {
    QString error;
    EXPECT_EQ(VerificarFirma(c.datos, c.firma, c.clave, error), c.valida) << c.nombre;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.causa))) << c.nombre << ": " << error.toStdString();
  }
}

TEST(FirmaPaqueteCompilada, SinClaveConfiguradaNadaVerifica) {
  // The test build is configured without MOSTROVA_CLAVE_PUBLICA_PAQUETES.
  const QByteArray clave = ClavePublicaPaquetes();
  if (!clave.isEmpty()) GTEST_SKIP() << "built with a package key";
  QTemporaryDir dir;
  const QString archivo = dir.filePath("a.zip");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("a");
  // Closing flushes the byte, so the check, which opens the path by itself, doesn't find an empty
  // file.
  f.close();
  QString error;
  // The signature has the right length, so its size is no reason for the refusal.
  EXPECT_FALSE(VerificarFirmaArchivo(archivo, QByteArray(64, 'f'), clave, error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
