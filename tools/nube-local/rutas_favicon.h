#pragma once
// The stand-in's favicon service on its web site, the one call of the outside favicon service the
// program makes for its web-app buttons (ServidorFavicon), so that no icon is fetched from outside.

#include <httplib.h>
#include <QByteArray>
#include <QString>

// The icon answered for a domain: a 16 x 16 PNG of one colour taken from the domain's name, so
// that the buttons of different apps tell apart; the same domain always gets the same picture.
QByteArray IconoFaviconNube(const QString& Dominio);

// GET /s2/favicons?domain=<domain>: that icon as "image/png"; 400 without a domain.
void RegistrarRutaFavicon(httplib::Server& Web);
