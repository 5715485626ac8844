#pragma once
// The installation setting of the companion browser's download (config.json, "local" section):
// the address of the maker's folder that holds the browser package and its signature. Empty: no
// download is attempted.

#include <QString>

extern QString UrlDescargaNavegador;
