// A native library with the SiTef library's entry points, for the program's own loader: the
// configuration accepts one server, the PIN pad is present, and the payment's dialogue offers a
// menu with accented single-byte texts, asks for the amount and approves only when both answers
// came back as the program gave them. Some functions are left out on purpose.
#include <cstring>

namespace {
char g_importe[64] = {};
int g_paso = 0;
int g_finalizadas = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int ConfiguraIntSiTefInterativoEx(const char* Servidor, const char*, const char*,
                                                                         int Reservado, const char*) {
  return std::strcmp(Servidor, "127.0.0.1") == 0 && Reservado == 0 ? 0 : 7;
}

__attribute__((visibility("default"))) int IniciaFuncaoSiTefInterativo(int Funcion, const char* Importe, const char*,
                                                                       const char*, const char*, const char*,
                                                                       const char*) {
  std::strncpy(g_importe, Importe, sizeof g_importe - 1);
  g_paso = 0;
  return Funcion == 3 ? 10000 : 31;
}

__attribute__((visibility("default"))) int ContinuaFuncaoSiTefInterativo(int* Comando, int* TipoCampo, short* Minimo,
                                                                         short* Maximo, char* Buffer, int Tamano,
                                                                         int Continua) {
  if (Continua == -1) return -2;
  if (Tamano != 20001) return 98;
  switch (g_paso++) {
    case 0:
      *Comando = 21;
      *TipoCampo = 0;
      *Minimo = 1;
      *Maximo = 1;
      std::strcpy(Buffer,
                  "1:Cr\xE9"
                  "dito;2:D\xE9"
                  "bito");
      return 10000;
    case 1:
      if (std::strcmp(Buffer, "2") != 0) return 97;
      *Comando = 34;
      *TipoCampo = 146;
      std::strcpy(Buffer, "Importe");
      return 10000;
    default: return std::strcmp(Buffer, g_importe) == 0 ? 0 : 96;
  }
}

__attribute__((visibility("default"))) void FinalizaFuncaoSiTefInterativo(int, const char*, const char*, const char*,
                                                                          const char*) {
  ++g_finalizadas;
}

__attribute__((visibility("default"))) int ImprimePOS(const char*, const char*) { return 0; }

__attribute__((visibility("default"))) int EnviaInformacoesSiTef(const char* Texto, const char*) {
  return static_cast<int>(std::strlen(Texto)) + g_finalizadas * 1000;
}

__attribute__((visibility("default"))) int VerificaPresencaPinPad() { return 1; }

__attribute__((visibility("default"))) int EscreveMensagemPermanentePinPad(const char* Texto) {
  return static_cast<int>(std::strlen(Texto));
}
}
