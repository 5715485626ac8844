// The removable drives read from a fake mount table and device tree in a temporary folder.
#include "settings/uunidades.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Unidades : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // A fixed disk with two partitions, a USB stick with one, a memory card, and a removable
    // disk used whole, without partitions.
    Disco(QStringLiteral("sda"), QStringLiteral("0"), {QStringLiteral("sda1"), QStringLiteral("sda2")});
    Disco(QStringLiteral("sdb"), QStringLiteral("1"), {QStringLiteral("sdb1")});
    Disco(QStringLiteral("mmcblk0"), QStringLiteral("1\n"), {QStringLiteral("mmcblk0p1")});
    Disco(QStringLiteral("sdc"), QStringLiteral("1"), {});
    Escribir(QStringLiteral("proc/mountinfo"),
             "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
             "25 22 0:5 / /proc rw,nosuid shared:12 - proc proc rw\n"
             "26 22 0:25 / /run/user/1000 rw shared:5 - tmpfs tmpfs rw\n"
             "43 22 8:2 / /home rw - ext4 /dev/sda2 rw\n"
             "41 22 179:1 / /media/ana/TARJETA rw shared:301 - exfat /dev/mmcblk0p1 rw\n"
             "40 22 8:17 / /media/ana/MI\\040USB rw,nosuid,nodev shared:300 - vfat /dev/sdb1 rw,uid=1000\n"
             "42 22 8:17 /fotos /home/ana/fotos rw shared:300 - vfat /dev/sdb1 rw\n"
             "44 22 8:32 / /mnt/disquete rw - vfat /dev/sdc rw\n"
             "una línea que no es de montaje\n"
             "45 22 8:48 / /mnt/otro rw - vfat /dev/sdz1 rw\n");
  }
  void TearDown() override { AsignarOrigenUnidades(QString(), QString()); }

  void Escribir(const QString& relativa, const QByteArray& contenido) {
    const QString ruta = m_dir.filePath(relativa);
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
  }
  void Disco(const QString& nombre, const QString& removible, const QStringList& particiones) {
    Escribir(QStringLiteral("sys/block/%1/removable").arg(nombre), removible.toUtf8());
    for (const QString& p : particiones) QDir().mkpath(m_dir.filePath(QStringLiteral("sys/block/%1/%2").arg(nombre, p)));
  }
  QString Montajes() const { return m_dir.filePath(QStringLiteral("proc/mountinfo")); }
  QString Sys() const { return m_dir.filePath(QStringLiteral("sys")); }

  QTemporaryDir m_dir;
};

TEST_F(Unidades, ListaLosRemoviblesPorSuRutaDeMontajeYNoLosFijos) {
  const QStringList esperadas = {QStringLiteral("Pendrive=/media/ana/MI USB/"), QStringLiteral("Pendrive=/media/ana/TARJETA/"),
                                 QStringLiteral("Pendrive=/mnt/disquete/")};
  EXPECT_EQ(ListarUnidadesDesde(Montajes(), Sys()), esperadas);

  AsignarOrigenUnidades(Montajes(), Sys());
  QStringList lista = {QStringLiteral("vieja")};
  ListarUnidades(lista);
  EXPECT_EQ(lista, esperadas);
  EXPECT_EQ(ObtenerUnidadExterna(), QStringLiteral("/mnt/disquete/"));
}

TEST_F(Unidades, SinRemoviblesLaUnidadExternaEsVacia) {
  Escribir(QStringLiteral("proc/mountinfo"), "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n43 22 8:2 / /home rw - ext4 /dev/sda2 rw\n");
  AsignarOrigenUnidades(Montajes(), Sys());
  QStringList lista;
  ListarUnidades(lista);
  EXPECT_TRUE(lista.isEmpty());
  EXPECT_EQ(ObtenerUnidadExterna(), QString());
}

TEST_F(Unidades, ArchivosFaltantesDanListaVacia) {
  const QString faltante = m_dir.filePath(QStringLiteral("no-existe"));
  EXPECT_TRUE(ListarUnidadesDesde(faltante, Sys()).isEmpty());
  EXPECT_TRUE(ListarUnidadesDesde(Montajes(), faltante).isEmpty());
  AsignarOrigenUnidades(faltante, faltante);
  QStringList lista = {QStringLiteral("vieja")};
  ListarUnidades(lista);
  EXPECT_TRUE(lista.isEmpty());
  EXPECT_EQ(ObtenerUnidadExterna(), QString());
}

TEST(DecodificarCampoMontaje, EscapesOctalesDelNucleo) {
  const struct {
    const char* campo;
    QString esperado;
  } casos[] = {
      {"/media/MI\\040USB", QStringLiteral("/media/MI USB")},
      {"tab\\011x\\012y", QStringLiteral("tab\tx\ny")},
      {"barra\\134invertida", QStringLiteral("barra\\invertida")},
      {"\\303\\261and\\303\\272", QStringLiteral("ñandú")},
      {"corto\\04", QStringLiteral("corto\\04")},
      {"no\\089octal", QStringLiteral("no\\089octal")},
      {"/media/ñandú", QStringLiteral("/media/ñandú")},
  };
  for (const auto& c : casos) EXPECT_EQ(DecodificarCampoMontaje(QString::fromUtf8(c.campo)), c.esperado) << c.campo;
}

}  // namespace
