// The notices panel: reading notif.json and Notificaciones, the sort, the cards and the bell.
#include "app/umain_notificaciones.h"

#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/iconos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/jsonconf2.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sync/unotificaciones.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {
// The bell's unread colour: a load sets it on meeting a notice in force that has no card yet, and
// the bell's command puts the grey back.
const QColor kCampanaRoja(0xFF, 0x00, 0x00);
// A bell, white, 24 x 24.
const char* const kSVGCampana =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><path fill=\"#FFFFFF\" "
    "d=\"M12 22c1.1 0 2-.9 2-2h-4c0 1.1.9 2 2 2zm6-6v-5c0-3.07-1.64-5.64-4.5-6.32V4c0-.83-.67-1.5-1.5-1.5s-1.5.67-1.5 "
    "1.5v.68C7.63 5.36 6 7.92 6 11v5l-2 2v1h16v-1l-2-2z\"/></svg>";
const QColor kCampanaGris(0x66, 0x66, 0x66);

// A date column as the tables hold it: a UTC ISO text, or a date-time value.
TFechaHora FechaDeCampo(const QVariant& v) {
  // A date-time value is converted directly; another type goes through its text form, so a null
  // column reaches ISOAFecha as an empty string.
  if (v.typeId() == QMetaType::QDateTime) return TFechaHora::DesdeQDateTime(v.toDateTime());
  return ISOAFecha(v.toString());
}

// Shared by the sort and by the insertion of new cards, so both must keep using it for the panel's
// order to hold. Priority decides before date: a notice of priority 2 from yesterday precedes one
// of priority 1 from today. Two equal records give false both ways, which the sort relies on to
// finish.
bool Antes(const TNotificacion& a, const TNotificacion& b) {
  if (a.Prioridad != b.Prioridad) return a.Prioridad > b.Prioridad;
  return a.Fecha > b.Fecha;
}
}  // namespace

void OrdenarNotificaciones(std::vector<TNotificacion>& Registros) {
  // Passes repeat until one makes no swap. Priorities 1, 0, 2 become 1, 2, 0 after the first pass
  // and 2, 1, 0 after the second; the third finds nothing to do and ends the loop. Starting at
  // index 1 makes an empty or single-element list end at once.
  for (bool cambio = true; cambio;) {
    cambio = false;
    for (size_t i = 1; i < Registros.size(); ++i)
      if (Antes(Registros[i], Registros[i - 1])) {
        std::swap(Registros[i], Registros[i - 1]);
        cambio = true;
      }
  }
}

std::vector<TNotificacion> LeerNotificacionesArchivo(const QString& Archivo, const QString& Cuenta, TFechaHora Ahora,
                                                     QStringList& Vencidas) {
  std::vector<TNotificacion> r;
  // Without an account there is no key to list under, so the file is not even opened.
  if (Cuenta.isEmpty() || !QFileInfo::exists(Archivo)) return r;
  TJSONConfig conf;
  conf.SetFilename(Archivo);
  QStringList claves;
  conf.EnumSubKeys(QLatin1Char('/') + Cuenta, claves);
  // The default for a missing "Vigencia" is a date 360 days back, which is sure to compare as
  // earlier than Ahora and so puts the notice among the expired.
  const QString vencida = FechaAISOUTC(Ahora.SumarDias(-360));
  for (const QString& id : claves) {
    const QString base = QLatin1Char('/') + Cuenta + QLatin1Char('/') + id + QLatin1Char('/');
    TNotificacion n;
    n.Id = id;
    n.Vigencia = ISOAFecha(conf.GetValue(base + QStringLiteral("Vigencia"), vencida));
    // A notice without "Fecha" counts as issued at the moment of this load.
    n.Fecha = ISOAFecha(conf.GetValue(base + QStringLiteral("Fecha"), FechaAISOUTC(Ahora)));
    n.Titulo = conf.GetValue(base + QStringLiteral("Titulo"), QString());
    n.Cuerpo = conf.GetValue(base + QStringLiteral("Cuerpo"), QString());
    n.Prioridad = 1;
    // An expired notice is reported in Vencidas and still returned: the caller walks the returned
    // records to find the card of such a notice and remove it.
    if (n.Vigencia < Ahora) Vencidas << id;
    r.push_back(n);
  }
  return r;
}

std::vector<TNotificacion> LeerNotificacionesTabla(TFechaHora Ahora) {
  std::vector<TNotificacion> r;
  if (!ExisteTabla(QStringLiteral("Notificaciones"))) return r;
  QString error;
  // The expired rows are deleted before the table is loaded whole, so the loop below needs no
  // expiry test of its own. Deleting and comparing use the same Ahora as the rest of the load.
  if (!EjecutarQuery(QStringLiteral("Notificaciones"),
                     QStringLiteral("DELETE FROM Notificaciones where fVencimiento<") + FechaAISOUTCSQL(Ahora), error))
    throw Excepcion(error);
  TMemTable t;
  CargarTablaEnMemoria(QStringLiteral("Notificaciones"), t);
  // Both conditions must hold before iPrioridad is read: the model version has to be 6 or later
  // and the loaded table has to have the column. Otherwise the rows take priority 1, like the
  // notices of the file.
  const bool conPrioridad = VersionParametros >= 6 && t.FindField(QStringLiteral("iPrioridad")).has_value();
  for (t.First(); !t.Eof(); t.Next()) {
    TNotificacion n;
    n.Id = t.FieldByName(QStringLiteral("id")).AsString();
    n.Fecha = FechaDeCampo(t.FieldByName(QStringLiteral("fFecha")).AsVariant());
    n.Vigencia = FechaDeCampo(t.FieldByName(QStringLiteral("fVencimiento")).AsVariant());
    n.Titulo = t.FieldByName(QStringLiteral("sTitulo")).AsString();
    n.Cuerpo = t.FieldByName(QStringLiteral("sCuerpo")).AsString();
    n.Prioridad = conPrioridad ? int(t.FieldByName(QStringLiteral("iPrioridad")).AsInteger()) : 1;
    r.push_back(n);
  }
  return r;
}

QString NombreTarjetaNotificacion(const QString& Id) {
  // The id "a1-b2" gives "Notifa1b2". The name is the key by which a later load finds the card
  // again, so creation, lookup and the final sweep all have to build it here.
  return QStringLiteral("Notif") + QString(Id).remove(QLatin1Char('-'));
}

// --- The card ----------------------------------------------------------------------------------

TPanelNotificacion::TPanelNotificacion(QObject* Owner, TFechaHora AVigencia, TFechaHora AFecha, int APrioridad,
                                       const QString& ACuerpo, const QString& ATitulo, QWidget* Contenedor)
    : QObject(Owner), Titulo(ATitulo), Cuerpo(ACuerpo), Prioridad(APrioridad), Fecha(AFecha), Vigencia(AVigencia) {
  const TMostrovaTheme& tema = ObtenerTema();
  // The frame is a child of the container and not of this object, so deleting the card does not
  // delete it by itself; the destructor does that. Panel is a QPointer and turns null if the
  // container destroys the frame first.
  Panel = new QFrame(Contenedor);
  Panel->setFixedHeight(115);
  Panel->setFrameShape(QFrame::Box);
  Panel->setAutoFillBackground(true);
  QPalette p = Panel->palette();
  p.setColor(QPalette::Window, tema.ColorFondo);
  p.setColor(QPalette::WindowText, QColor(0xE5, 0xE0, 0xDF));
  Panel->setPalette(p);
  auto* v = new QVBoxLayout(Panel);
  v->setContentsMargins(1, 1, 5, 5);
  v->setSpacing(5);
  lblTitulo = new QLabel(Panel);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  lblTitulo->setFixedHeight(23);
  QFont f(tema.Fuente);
  f.setPointSize(11);
  f.setBold(true);
  lblTitulo->setFont(f);
  QPalette pt = lblTitulo->palette();
  // Priority 0 has a title colour of its own; other priorities share the theme's highlight colour.
  pt.setColor(QPalette::WindowText, Prioridad == 0 ? QColor(0xEF, 0x7F, 0x56) : tema.ColorResaltado);
  lblTitulo->setPalette(pt);
  // The caption tells the time elapsed, so the exact date of issue is kept in the tooltip.
  lblTitulo->setToolTip(FormatearFechaHora(Fecha));
  v->addWidget(lblTitulo);
  mmCuerpo = new QPlainTextEdit(Panel);
  mmCuerpo->setObjectName(QStringLiteral("mmCuerpo"));
  mmCuerpo->setReadOnly(true);
  mmCuerpo->setFrameShape(QFrame::NoFrame);
  QFont fc(QStringLiteral("Courier New"));
  fc.setStyleHint(QFont::Monospace);
  fc.setPointSize(8);
  mmCuerpo->setFont(fc);
  QPalette pc = mmCuerpo->palette();
  pc.setColor(QPalette::Base, tema.ColorFondo);
  pc.setColor(QPalette::Text, tema.ColorTexto);
  mmCuerpo->setPalette(pc);
  mmCuerpo->setPlainText(Cuerpo);
  v->addWidget(mmCuerpo, 1);
  // Fills the caption now, since the timer's first tick comes a second later.
  ActualizarTitulo();
  Reloj.setInterval(1000);
  connect(&Reloj, &QTimer::timeout, this, &TPanelNotificacion::ActualizarTitulo);
  Reloj.start();
}

TPanelNotificacion::~TPanelNotificacion() {
  // The card's panel goes with the next pass of the event loop.
  if (Panel) {
    // Hidden at once, because the deferred deletion would otherwise leave the frame in view until
    // the event loop runs again.
    Panel->hide();
    Panel->deleteLater();
  }
}

void TPanelNotificacion::ActualizarTitulo() {
  lblTitulo->setText(Titulo + QStringLiteral(" - ") + TiempoRelativo(Fecha, AhoraFH()));
}

// --- The panel ---------------------------------------------------------------------------------

TNotificacionesPrincipal::TNotificacionesPrincipal(QWidget* Padre) : QObject(Padre) {
  pnlNotificaciones = new QWidget(Padre);
  pnlNotificaciones->setObjectName(QStringLiteral("pnlNotificaciones"));
  auto* v = new QVBoxLayout(pnlNotificaciones);
  v->setContentsMargins(0, 0, 0, 0);
  lblSinNotificaciones = new QLabel(QStringLiteral("No hay notificaciones nuevas"), pnlNotificaciones);
  lblSinNotificaciones->setObjectName(QStringLiteral("lblSinNotificaciones"));
  v->addWidget(lblSinNotificaciones);
  sbNotificaciones = new QScrollArea(pnlNotificaciones);
  sbNotificaciones->setObjectName(QStringLiteral("sbNotificaciones"));
  sbNotificaciones->setWidgetResizable(true);
  sbNotificaciones->setFrameShape(QFrame::NoFrame);
  // Created without a parent; setWidget below hands it over to the scroll area.
  m_contenido = new QWidget;
  m_lista = new QVBoxLayout(m_contenido);
  m_lista->setContentsMargins(5, 0, 5, 0);
  m_lista->setSpacing(10);
  // The stretch takes the free space below the cards and so keeps them at the top. New cards are
  // inserted at an index no greater than the number of cards, which leaves it last.
  m_lista->addStretch(1);
  sbNotificaciones->setWidget(m_contenido);
  v->addWidget(sbNotificaciones, 1);
  pnlNotificaciones->hide();

  // The bell is a child of Padre and not of the panel, so it stays in sight while the panel is
  // hidden.
  sbMostrarNotificaciones = new TRoundedColorSpeedButton(Padre);
  sbMostrarNotificaciones->setObjectName(QStringLiteral("sbMostrarNotificaciones"));
  sbMostrarNotificaciones->setToolTip(QStringLiteral("Notificaciones"));
  sbMostrarNotificaciones->Glyph = DibujarSVG(QString::fromLatin1(kSVGCampana), QSize(22, 22));
  sbMostrarNotificaciones->setFixedSize(40, 40);
  sbMostrarNotificaciones->setFocusPolicy(Qt::NoFocus);
  ColorearCampana(kCampanaGris);
}

void TNotificacionesPrincipal::ColorearCampana(const QColor& Color) {
  sbMostrarNotificaciones->StateNormal.Color = Color;
  // The hover shade is derived from the colour given: grey 102 becomes 122, while red, already at
  // full brightness, loses saturation and becomes (255, 51, 51).
  sbMostrarNotificaciones->StateHover.Color = Color.lighter(120);
  sbMostrarNotificaciones->ColorTexto = Qt::white;
  sbMostrarNotificaciones->update();
}

QColor TNotificacionesPrincipal::ColorCampana() const { return sbMostrarNotificaciones->StateNormal.Color; }

QList<TPanelNotificacion*> TNotificacionesPrincipal::Tarjetas() const {
  QList<TPanelNotificacion*> l;
  // The layout gives the order on screen, while the card objects are children in order of
  // creation, so each widget of the layout is matched to its card by pointer. The stretch has no
  // widget and is skipped, and so is a frame whose card was already deleted.
  for (int i = 0; i < m_lista->count(); ++i)
    if (QWidget* w = m_lista->itemAt(i)->widget())
      for (TPanelNotificacion* t : findChildren<TPanelNotificacion*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->Panel.data() == w) l << t;
  return l;
}

TPanelNotificacion* TNotificacionesPrincipal::Tarjeta(const QString& Nombre) const {
  // Gives null when no card has that name, which a load takes to mean that the notice is new.
  return findChild<TPanelNotificacion*>(Nombre, Qt::FindDirectChildrenOnly);
}

void TNotificacionesPrincipal::CargarNotificaciones() {
  int cantidad = 0;
  try {
    // One moment for the whole load, recorded for the clock that decides when the next load is due.
    const TFechaHora ahora = AhoraFH();
    // Reported before the sources are read, so a load that fails later has been recorded too.
    if (RegistrarCarga) RegistrarCarga(ahora);
    // The file is pruned only through the synchronisation's writer, in its turn.
    (void)PodarNotificaciones({});  // the deletion for size is logged there
    QStringList vencidas;
    std::vector<TNotificacion> registros =
        LeerNotificacionesArchivo(ArchivoNotificaciones(), RealmNotificaciones(), ahora, vencidas);
    // Pruned after the reading, with the ids it found; the records already in memory are not
    // affected.
    if (!vencidas.isEmpty()) (void)PodarNotificaciones(vencidas);
    // The notices of the database join those of the file.
    for (TNotificacion& n : LeerNotificacionesTabla(ahora)) registros.push_back(std::move(n));
    OrdenarNotificaciones(registros);
    // A card already shown stays unless it expired; a new notice gets a card only while in force,
    // and the bell turns red for it.
    for (const TNotificacion& n : registros) {
      const QString nombre = NombreTarjetaNotificacion(n.Id);
      if (TPanelNotificacion* t = Tarjeta(nombre)) {
        ++cantidad;
        // The card's own validity is tested, not the record's. A card keeps the dates and texts it
        // was created with, so a changed notice under the same id does not alter it.
        if (t->Vigencia < ahora) {
          delete t;
          --cantidad;
        }
        continue;
      }
      if (n.Vigencia < ahora) continue;
      ColorearCampana(kCampanaRoja);
      if (n.Titulo.isEmpty() || n.Cuerpo.isEmpty()) continue;
      auto* t = new TPanelNotificacion(this, n.Vigencia, n.Fecha, n.Prioridad, n.Cuerpo, n.Titulo, m_contenido);
      t->setObjectName(nombre);
      // In priority and date order among the cards already there.
      int indice = 0;
      for (TPanelNotificacion* otra : Tarjetas()) {
        TNotificacion a{QString(), otra->Fecha, otra->Vigencia, QString(), QString(), otra->Prioridad};
        if (Antes(n, a)) break;
        ++indice;
      }
      m_lista->insertWidget(indice, t->Panel);
      ++cantidad;
    }
    // A card whose notice left both sources (its table row expired and was deleted before this
    // load read the table) goes too; nothing would ever release it otherwise.
    QSet<QString> nombres;
    // The names come from every record read, expired ones included, so this sweep takes just the
    // cards whose notice is in neither source.
    for (const TNotificacion& n : registros) nombres.insert(NombreTarjetaNotificacion(n.Id));
    // Tarjetas returns a list of its own, so deleting cards does not disturb the loop.
    for (TPanelNotificacion* t : Tarjetas())
      if (!nombres.contains(t->objectName())) delete t;
    // The cards left after the sweep are counted afresh; this replaces the running count.
    cantidad = int(Tarjetas().size());
    // Puts the usual text back after a load that had failed and left its error message here.
    lblSinNotificaciones->setText(QStringLiteral("No hay notificaciones nuevas"));
    lblSinNotificaciones->setVisible(cantidad == 0);
  } catch (const std::exception& e) {
    // After a failure the cards already on the panel stay, and the label with the error appears
    // together with them.
    EscribirLog(QStringLiteral("Error al cargar notificaciones desde BD."));
    EscribirLogError(QStringLiteral("CargarNotificaciones: ") + MensajeDe(e));
    lblSinNotificaciones->setText(QStringLiteral("Hubo un error al cargar las notificaciones"));
    lblSinNotificaciones->show();
  }
}

void TNotificacionesPrincipal::actMainMostrarNotificacionesExecute() {
  // "Visible" here is the controls' own flag, whatever tab is on screen.
  const bool promociones = pnlPromociones && !pnlPromociones->isHidden();
  // The panel opens only when neither it nor the promotions panel is showing. With the notices
  // open this closes them; with the promotions open the notices stay closed.
  pnlNotificaciones->setVisible(!(!pnlNotificaciones->isHidden() || promociones));
  const bool alguno = !pnlNotificaciones->isHidden() || promociones;
  // The quick-access buttons return only when both panels are hidden, since the three share one
  // place.
  if (pnlBotonesRapidos) pnlBotonesRapidos->setVisible(!alguno);
  if (!pnlNotificaciones->isHidden()) pnlNotificaciones->raise();
  else if (pnlBotonesRapidos && !pnlBotonesRapidos->isHidden()) pnlBotonesRapidos->raise();
  // The bell turns grey whether the command opened the panel or closed it.
  ColorearCampana(kCampanaGris);
}
