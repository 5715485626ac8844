#include "settings/udescarganavegador.h"

QString UrlDescargaNavegador;
