// The sellers' and the riders' lists on a real database: which flags count as active in each, the
// search by column and the deleted rows.
#include "tests/support/entorno.h"

#include "data/globales.h"
#include "data/ulistapersonas.h"

#include <QStringList>

namespace {

class ListaPersonas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    for (const TListaPersonas* l : {&kListaVendedores, &kListaDelivery}) {
      const QString tabla = QLatin1String(l->Tabla);
      Ejecutar(QStringLiteral("CREATE TABLE \"%1\" (id VARCHAR(36), %2 VARCHAR(20), sApellido VARCHAR(60), "
                              "sNombre VARCHAR(60), sLocalidad VARCHAR(60), sTelefono VARCHAR(30), sEmail VARCHAR(60), "
                              "bActivo VARCHAR(1), DeletedOn VARCHAR(30))")
                   .arg(tabla, QLatin1String(l->CampoCodigo)));
      // code, surname, name, flag (NULL: none), deleted
      const struct {
        const char *codigo, *apellido, *nombre, *activo;
        bool borrado;
      } filas[] = {{"1", "PEREZ", "JUAN", "T", false},    {"2", "GOMEZ", "ANA", "F", false},
                   {"3", "O'BRIEN", "LUIS", nullptr, false}, {"10", "SUAREZ", "PEDRO", "", false},
                   {"4", "ROJAS", "JUANA", "T", true}};
      for (const auto& f : filas)
        Ejecutar(QStringLiteral("INSERT INTO \"%1\" VALUES ('%1-%2', '%2', %3, %4, 'ROSARIO', '341', 'x@y', %5, %6)")
                     .arg(tabla, QLatin1String(f.codigo), QuotedStr(QString::fromUtf8(f.apellido)),
                          QuotedStr(QLatin1String(f.nombre)),
                          f.activo ? QuotedStr(QLatin1String(f.activo)) : QStringLiteral("NULL"),
                          f.borrado ? QStringLiteral("'2026-01-01T00:00:00.000Z'") : QStringLiteral("NULL")));
    }
  }

  static QStringList Codigos(const TListaPersonas& Lista, bool SoloActivos, const QString& Columna = {},
                             const QString& Busqueda = {}) {
    const QString sql = ConsultaListaPersonas(Lista, SoloActivos, Columna, Busqueda);
    TQuerySQL q;
    EXPECT_TRUE(CargarQueryDesdeFS(sql, q)) << sql.toStdString();
    QStringList c;
    for (q.First(); !q.Eof(); q.Next()) c << q.FieldByName(QStringLiteral("Codigo")).AsString();
    return c;
  }
};

// The sellers' list keeps every flag but 'F' (an empty flag is active, a NULL one compares as
// unknown and is left out); the riders' list keeps only 'T'. Both lists have always read the flag
// so: a change here changes which people the operator sees.
TEST_F(ListaPersonas, CadaListaLeeElIndicadorDeActivoASuManera) {
  const struct {
    const TListaPersonas& lista;
    bool soloActivos;
    QStringList codigos;
  } casos[] = {
      {kListaVendedores, true, {"1", "10"}},
      {kListaVendedores, false, {"1", "10", "2", "3"}},
      {kListaDelivery, true, {"1"}},
      {kListaDelivery, false, {"1", "10", "2", "3"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.lista.Tabla) + (c.soloActivos ? " solo activos" : " todos"));
    // Ordered by the code column as stored (text), and the deleted row never listed.
    EXPECT_EQ(Codigos(c.lista, c.soloActivos), c.codigos);
  }
}

TEST_F(ListaPersonas, BuscaEnLaColumnaElegida) {
  const struct {
    const char *columna, *busqueda;
    QStringList codigos;
  } casos[] = {
      {"Codigo", "1", {"1", "10"}},      // the code as text: "1" inside "10" too
      {"apellido", "o'b", {"3"}},        // any case of the column name; a quote is a quote
      {"Nombre", "JUAN", {"1"}},         // the deleted JUANA is not found
      {"Localidad", "SAR", {"1", "10", "2", "3"}},
      {"Email", "z@", {}},
      {"Activo", "F", {"2"}},
      {"x; DROP TABLE Delivery", "PED", {"10"}},  // an unknown column searches the name
  };
  for (const TListaPersonas* l : {&kListaVendedores, &kListaDelivery})
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(l->Tabla) + " " + c.columna + " " + c.busqueda);
      EXPECT_EQ(Codigos(*l, false, QLatin1String(c.columna), QString::fromUtf8(c.busqueda)), c.codigos);
    }
  EXPECT_TRUE(ExisteTabla(QStringLiteral("Delivery")));
}

TEST_F(ListaPersonas, ElSiguienteCodigoEsElMayorNumericoMasUno) {
  for (const TListaPersonas* l : {&kListaVendedores, &kListaDelivery}) {
    SCOPED_TRACE(l->Tabla);
    EXPECT_EQ(SiguienteCodigoPersona(*l), QStringLiteral("11"));
    Ejecutar(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(l->Tabla)));
    EXPECT_EQ(SiguienteCodigoPersona(*l), QStringLiteral("1"));
  }
}

}  // namespace
