#include "platform/json.h"

#include <gtest/gtest.h>

TEST(Json, OrdenPrimerDuplicadoYComentarios) {
  TJsonDocumento doc;
  QString error;
  ASSERT_TRUE(JsonParsear("{\"b\": 1, \"a\": \"x\", \"b\": 2, \"n\": null}", doc, &error));
  EXPECT_EQ(JsonEntero(doc, "b"), 1);  // the first of duplicate keys wins
  auto it = doc.MemberBegin();
  EXPECT_STREQ(it->name.GetString(), "b");
  EXPECT_EQ(JsonTexto(doc, "n", "defecto"), "defecto");
  EXPECT_EQ(JsonTexto(doc, "falta", "d"), "d");
  EXPECT_EQ(JsonTexto(doc, "b"), "1");

  EXPECT_FALSE(JsonParsear("{/* c */ \"a\": 1}", doc, &error));
  EXPECT_TRUE(error.startsWith("JSON inválido"));
  ASSERT_TRUE(JsonParsear("{/* c */ \"a\": 1 // fin\n}", doc, &error, {.PermitirComentarios = true}));
  EXPECT_EQ(JsonEntero(doc, "a"), 1);
  EXPECT_FALSE(JsonParsear("{\"a\": 1} basura", doc, &error));
}

TEST(Json, BOMYNumerosExactos) {
  const QByteArray conBom = QByteArray("\xEF\xBB\xBF") + "{\"precio\": 1500.0000}";
  EXPECT_TRUE(JsonTieneBOM(conBom));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(conBom, doc, nullptr, {.NumerosComoTexto = true}));
  EXPECT_EQ(JsonTexto(doc, "precio"), "1500.0000");

  TEscritorJson e;
  e.IniciarObjeto().Clave("z").NumeroExacto("1500.0000").Clave("a").Texto("comillas \" y ñ");
  e.Clave("d").Double(0.1).Clave("mal").NumeroExacto("1,5").Clave("b").Booleano(true).Clave("n").Nulo();
  e.TerminarObjeto();
  EXPECT_EQ(e.Resultado(), QByteArray("{\"z\":1500.0000,\"a\":\"comillas \\\" y ñ\",\"d\":0.1,\"mal\":null,\"b\":true,\"n\":null}"));
  ASSERT_TRUE(JsonParsear(e.Resultado(), doc));
  EXPECT_EQ(JsonTexto(doc, "a"), "comillas \" y ñ");
}
