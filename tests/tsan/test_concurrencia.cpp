// A column list refreshed on one thread while another builds statements from it: every
// statement names either the old or the new columns, never a partly filled list, and the run is
// free of data races (this program is built with ThreadSanitizer).
#include "tests/support/entorno.h"

#include "data/utabla.h"
#include "records/ventasstock.h"

#include <atomic>
#include <thread>

namespace {
class Concurrencia : public EntornoDatos {};
}  // namespace

TEST_F(Concurrencia, RefrescoDeColumnasMientrasSeArmanSentencias) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Ventasstock (id TEXT(36), idventa TEXT(36), idempresa TEXT(36), idnumlinea INTEGER,"
           " idproducto TEXT(36), rcantidad REAL, soperadorcreacion TEXT(50), fcreacion TEXT(24),"
           " soperadormodificacion TEXT(50), fmodificacion TEXT(24), insertedon TEXT(24), updatedon TEXT(24),"
           " deletedon TEXT(24))");
  ASSERT_TRUE(CreaEstructuraEnStringList("Ventasstock"));
  const QString completo = "INSERT INTO Ventasstock (id,idnumlinea,rcantidad,soperadorcreacion) VALUES ('G',2,1.5000,'caja')";

  std::atomic<bool> fin{false};
  std::atomic<int> refrescos{0};
  std::thread refrescador([&] {
    while (!fin) {
      // Only the refreshing matters here; the main thread's statements show what it left.
      (void)CreaEstructuraEnStringList("Ventasstock");
      ++refrescos;
    }
  });
  int distintos = 0;
  for (int i = 0; i < 3000; ++i) {
    TVentasstock r;
    r.id = "G";
    r.idnumlinea = 2;
    r.rcantidad = Currency::DesdeBruto(15000);
    r.soperadorcreacion = "caja";
    if (r.GenerarSQL(false) != completo) ++distintos;
  }
  fin = true;
  refrescador.join();
  EXPECT_EQ(distintos, 0);
  EXPECT_GT(refrescos.load(), 0);
}
