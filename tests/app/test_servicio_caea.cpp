// The CAEA reporting as the main window's service: installed under its name, one thread per
// start whose run ends on its own with the icon hidden, and a stop that ends it the same way.
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "tests/support/entorno.h"

#include <QMutex>
#include <gtest/gtest.h>

namespace {

class ServicioInformarCAEA : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    QuitarServicio(NombreServicio::InformarCAEA);
    InstalarInformarCAEA();
    avisos.Estado = [this](int e) {
      QMutexLocker l(&m_mutex);
      estados << e;
    };
  }
  void TearDown() override {
    QuitarServicio(NombreServicio::InformarCAEA);
    EntornoDatos::TearDown();
  }
  QList<int> Estados() {
    QMutexLocker l(&m_mutex);
    return estados;
  }
  QStringList Detalle() const { return m_canal[2]->Textos(); }

  TAvisosServicio avisos;

private:
  QMutex m_mutex;
  QList<int> estados;
};

TEST_F(ServicioInformarCAEA, CadaInicioEsUnaCorridaQueTerminaSola) {
  const std::optional<TServicio> s = ServicioInstalado(NombreServicio::InformarCAEA);
  ASSERT_TRUE(s.has_value());
  for (int corrida = 1; corrida <= 2; ++corrida) {
    SCOPED_TRACE(corrida);
    EXPECT_EQ(s->Iniciar({}, avisos), 0);
    ASSERT_TRUE(s->Esperar(20000));
    EXPECT_FALSE(s->Activo());
  }
  // Nothing to report in this database: each run shows the running icon and hides it.
  EXPECT_EQ(Estados(), (QList<int>{1, 0, 1, 0}));
  const QStringList detalle = Detalle();
  ASSERT_EQ(detalle.size(), 4) << detalle.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(detalle[0].startsWith(QStringLiteral("INICIO Informando CAEA ")));
  EXPECT_TRUE(detalle[1].startsWith(QStringLiteral("FIN Informando CAEA ")));
}

TEST_F(ServicioInformarCAEA, DetenidoTerminaConElIconoOculto) {
  const std::optional<TServicio> s = ServicioInstalado(NombreServicio::InformarCAEA);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->Iniciar({}, avisos), 0);
  s->Detener();
  ASSERT_TRUE(s->Esperar(20000));
  EXPECT_FALSE(s->Activo());
  EXPECT_EQ(Estados().value(Estados().size() - 1, -1), 0);
  EXPECT_FALSE(Estados().contains(2));
}

}  // namespace
