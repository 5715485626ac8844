// The providers' API addresses: installation values, and nothing sent while one is blank.
#include "payments/core/udireccionapi.h"

#include "settings/uarchivoconfiguracion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

namespace {
class DireccionApi : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
  }
  int Avisos() const { return m_canal[0]->Textos().filter("sin dirección de su API (UrlApiYappy)").size(); }
};
}  // namespace

TEST_F(DireccionApi, LasTresSonValoresDeLaInstalacionVaciosAlEmpezar) {
  for (const char* clave : {"UrlApiPayway", "UrlApiYappy", "UrlApiUnicobros"}) {
    SCOPED_TRACE(clave);
    const TClaveConfiguracion* k = nullptr;
    for (const auto& c : CatalogoClaves())
      if (c.Nombre == QLatin1String(clave)) k = &c;
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->Marcas & kClaveInstalacion);
    EXPECT_FALSE(k->Marcas & kClaveSecreta);
  }
  EXPECT_TRUE(UrlApiPayway.isEmpty());
  EXPECT_TRUE(UrlApiYappy.isEmpty());
  EXPECT_TRUE(UrlApiUnicobros.isEmpty());
}

TEST_F(DireccionApi, SinDireccionSeAvisaUnaVez) {
  EXPECT_FALSE(ApiProveedorConfigurada("Yappy", "UrlApiYappy", ""));
  EXPECT_FALSE(ApiProveedorConfigurada("Yappy", "UrlApiYappy", "  "));
  EXPECT_EQ(Avisos(), 1);
  EXPECT_TRUE(m_canal[0]->Contiene("Yappy: sin dirección de su API (UrlApiYappy): no se envía nada"));
  EXPECT_TRUE(ApiProveedorConfigurada("Yappy", "UrlApiYappy", "http://127.0.0.1:1/yappy"));
  EXPECT_FALSE(ApiProveedorConfigurada("Yappy", "UrlApiYappy", ""));
  EXPECT_EQ(Avisos(), 2);
}

TEST(UrlApiProveedor, AgregaLaRutaSinDoblarLaBarra) {
  EXPECT_EQ(UrlApiProveedor("https://api.ejemplo.com", "/v1/qr"), "https://api.ejemplo.com/v1/qr");
  EXPECT_EQ(UrlApiProveedor("http://127.0.0.1:81/yappy/", "/v1/qr"), "http://127.0.0.1:81/yappy/v1/qr");
  EXPECT_EQ(UrlApiProveedor(" https://h ", "/p?x=1"), "https://h/p?x=1");
  EXPECT_EQ(UrlApiProveedor("", "/v1/qr"), "");
}
