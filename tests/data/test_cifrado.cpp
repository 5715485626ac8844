// The string encryption of stored secrets, checked against the openssl command line.
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {

// Checks the text encryption by rebuilding its result with the openssl command and comparing both
// directions, then checks where the phrase comes from. The phrase is process-wide state: SetUp
// fixes this one, and an empty phrase removes it again, so that the next use falls back to the
// clave_textos file in the data folder. Tests about that file therefore start by clearing the
// phrase, and skip themselves when the build brings its own.
const QString kFrase = QStringLiteral("abcd123456789");

class Cifrado : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    EstablecerClaveCifradoTextos(kFrase);
  }
  void TearDown() override {
    // Clears the phrase while the fixture is still up; left in place, it would override the file
    // for later tests in the process.
    EstablecerClaveCifradoTextos(QString());
    EntornoDatos::TearDown();
  }

  // Runs openssl with the given arguments and standard input; the standard output.
  static QByteArray OpenSSL(const QStringList& argumentos, const QByteArray& entrada) {
    QProcess p;
    p.start(QStringLiteral("openssl"), argumentos);
    EXPECT_TRUE(p.waitForStarted()) << "openssl no está disponible";
    p.write(entrada);
    // Closing the input tells openssl that the data has ended. Without it the command would keep
    // reading, and the unlimited wait below would not return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
  }

  static QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex()); }

  // The same construction built from openssl's own AES modes: whole blocks in CBC without
  // padding from the encrypted zero block, the tail as one CFB-128 step from the last
  // chaining value.
  static QByteArray CifrarConOpenSSL(const QByteArray& datos, bool cifrar) {
    // The AES-256 key is the SHA-256 of the phrase in UTF-8, so a phrase of any length gives the
    // 32 bytes needed.
    const QString clave = Hex(OpenSSL({"dgst", "-sha256", "-binary"}, kFrase.toUtf8()));
    const QByteArray iv0 = OpenSSL({"enc", "-aes-256-ecb", "-nopad", "-K", clave}, QByteArray(16, '\0'));
    // Integer division keeps the whole blocks only: 40 bytes give 32 for CBC and leave 8 for the
    // tail, 16 leave no tail, and 15 are all tail.
    const int enteros = int(datos.size()) / 16 * 16;
    QByteArray salida;
    if (enteros > 0)
      salida = OpenSSL({"enc", cifrar ? "-e" : "-d", "-aes-256-cbc", "-nopad", "-K", clave, "-iv", Hex(iv0)},
                       datos.left(enteros));
    if (enteros < datos.size()) {
      // The chaining value is always the last encrypted block, whichever the direction.
      const QByteArray c = enteros > 0 ? (cifrar ? salida : datos).mid(enteros - 16, 16) : iv0;
      // CFB needs no padding, so the tail keeps its length and the result is as long as the input.
      // For 40 bytes the chaining value is encrypted bytes 16 to 31, taken from the output when
      // encrypting and from the input when decrypting.
      salida += OpenSSL({"enc", cifrar ? "-e" : "-d", "-aes-256-cfb", "-K", clave, "-iv", Hex(c)}, datos.mid(enteros));
    }
    return salida;
  }

  static QByteArray Texto(int largo) {
    QByteArray t;
    // Steps of 7 through 26 letters repeat only after 26 characters, so neighbouring 16-byte
    // blocks differ and a swapped block would be noticed. The text is plain ASCII, one byte per
    // character.
    for (int i = 0; i < largo; ++i) t += char('A' + (i * 7) % 26);
    return t;
  }
};

}  // namespace

TEST_F(Cifrado, CoincideConOpenSSLEnAmbosSentidos) {
  // The lengths sit on both sides of the block borders: tail only, whole blocks only, and both
  // together.
  for (int largo : {1, 15, 16, 17, 31, 32, 33, 40}) {
    SCOPED_TRACE(largo);
    const QByteArray plano = Texto(largo);
    const QByteArray esperado = CifrarConOpenSSL(plano, true);
    ASSERT_EQ(esperado.size(), largo);
    EXPECT_EQ(EncriptarTexto(QString::fromLatin1(plano)), QString::fromLatin1(esperado.toBase64()));

    // And what openssl encrypts reads back here.
    EXPECT_EQ(CifrarConOpenSSL(esperado, false), plano);
    EXPECT_EQ(DesencriptarTexto(QString::fromLatin1(esperado.toBase64())), QString::fromLatin1(plano));
  }
}

TEST_F(Cifrado, LargoIgualAlTextoYPrefijoComun) {
  for (int largo : {1, 15, 16, 17, 32}) {
    SCOPED_TRACE(largo);
    const QString cifrado = EncriptarTexto(QString::fromLatin1(Texto(largo)));
    EXPECT_EQ(QByteArray::fromBase64(cifrado.toLatin1()).size(), largo);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$")).match(cifrado).hasMatch());
    EXPECT_EQ(cifrado.size() % 4, 0);
    // Every call starts from the same chaining value.
    EXPECT_EQ(EncriptarTexto(QString::fromLatin1(Texto(largo))), cifrado);
  }
  // Both texts share their first 16 bytes, so the first encrypted block is equal. Their tails then
  // start from the same chaining value and differ only because the texts do.
  const QByteArray a = QByteArray::fromBase64(EncriptarTexto("0123456789abcdefUNO").toLatin1());
  const QByteArray b = QByteArray::fromBase64(EncriptarTexto("0123456789abcdefDOS-largo").toLatin1());
  EXPECT_EQ(a.left(16), b.left(16));
  EXPECT_NE(a.mid(16, 3), b.mid(16, 3));
}

TEST_F(Cifrado, IdaYVueltaConAcentosYVacio) {
  for (const QString& t : {QStringLiteral("contraseña"), QStringLiteral("Ñandú á é í ó ú ü €"),
                           QStringLiteral("x"), QStringLiteral("token:0123456789abcdef0123456789abcdef/+=")}) {
    const QString cifrado = EncriptarTexto(t);
    // The length is counted in UTF-8 bytes, not characters: "contraseña" has 10 characters but
    // gives 11 bytes.
    EXPECT_EQ(QByteArray::fromBase64(cifrado.toLatin1()).size(), t.toUtf8().size());
    EXPECT_EQ(DesencriptarTexto(cifrado), t);
  }
  EXPECT_EQ(EncriptarTexto(QString()), QString());
  EXPECT_EQ(DesencriptarTexto(QString()), QString());
}

TEST_F(Cifrado, OtraFraseDaTextoIlegibleSinError) {
  const QString cifrado = EncriptarTexto("secreto compartido");
  EstablecerClaveCifradoTextos("zzzz000000000");
  QString leido;
  // The result has no room for a check value, so a different phrase yields other text and no
  // error. Callers cannot learn from an exception that the phrase was wrong.
  EXPECT_NO_THROW(leido = DesencriptarTexto(cifrado));
  EXPECT_NE(leido, QStringLiteral("secreto compartido"));
  // Nor is text that was never Base64 an error.
  EXPECT_NO_THROW(DesencriptarTexto(QStringLiteral("¡esto no es base64!")));
}

TEST_F(Cifrado, FraseGeneradaEnLaCarpetaDeDatos) {
  EstablecerClaveCifradoTextos(QString());
  const QString ruta = CarpetaDatos() + "clave_textos";
  ASSERT_FALSE(QFile::exists(ruta));
  const QString frase = ClaveCifradoTextos();
  // No file after asking for the phrase means that it came from the build, so nothing was
  // generated that could be checked.
  if (!QFile::exists(ruta)) GTEST_SKIP() << "la compilación fija su propia frase";

  // 43 characters of URL-style Base64 without padding are what 32 bytes take.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(frase).hasMatch()) << frase.toStdString();
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ClaveCifradoTextos(), frase);

  // What was encrypted under it reads back with the phrase from the file alone.
  const QString cifrado = EncriptarTexto("recordado");
  // Fixing the phrase by hand takes the file out of play, which shows that the phrase alone is
  // enough to decrypt.
  EstablecerClaveCifradoTextos(frase);
  EXPECT_EQ(DesencriptarTexto(cifrado), QStringLiteral("recordado"));
  EstablecerClaveCifradoTextos(QString());
}

TEST_F(Cifrado, FraseDeUnArchivoExistente) {
  EstablecerClaveCifradoTextos(QString());
  ASSERT_TRUE(QDir().mkpath(CarpetaDatos()));
  QFile f(CarpetaDatos() + "clave_textos");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The line break at the end must be dropped when reading; kept, it would become part of the
  // phrase and change the key.
  f.write("wxyz987654321\n");
  f.close();
  const QString frase = ClaveCifradoTextos();
  if (frase != QStringLiteral("wxyz987654321")) GTEST_SKIP() << "la compilación fija su propia frase";
  EstablecerClaveCifradoTextos(frase);
  const QString conLaFijada = EncriptarTexto("igual");
  EstablecerClaveCifradoTextos(QString());
  // Comparing encrypted texts works because equal phrase and text always give equal output.
  EXPECT_EQ(EncriptarTexto("igual"), conLaFijada);
}

TEST_F(Cifrado, FraseVaciaEnElArchivoEsUnError) {
  EstablecerClaveCifradoTextos(QString());
  QDir().mkpath(CarpetaDatos());
  QFile f(CarpetaDatos() + "clave_textos");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // With the line break removed nothing is left, and this must raise an error instead of being
  // used as a phrase or replaced by a new one.
  f.write("\n");
  f.close();
  try {
    const QString frase = ClaveCifradoTextos();
    if (frase.isEmpty()) FAIL() << "una frase vacía no cifra nada";
    GTEST_SKIP() << "la compilación fija su propia frase";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("La clave de cifrado de textos está vacía")) << e.Mensaje().toStdString();
  }
}
