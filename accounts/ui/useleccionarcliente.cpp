/*
 * Works directly on the opener's dataset, without a copy: the text typed becomes the dataset's
 * filter, and the dataset's current row is the selection. The arrows and the mouse move that row,
 * and SeguirFila makes the grid highlight follow after a filter change or an arrow key. Accepting
 * just closes the window, so the row must be in place before done is called.
 */
#include "accounts/ui/useleccionarcliente.h"

#include "accounts/ulistas.h"
#include "accounts/ui/ucolumnas.h"
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The dataset is held by reference, so it must outlive the window. The grid is bound to it once,
// here; later changes of the filter only need Refrescar.
TfrmSeleccionarCliente::TfrmSeleccionarCliente(TMemTable& Clientes, QWidget* parent) : TfrmBase(parent), m_clientes(Clientes) {
  setObjectName(QStringLiteral("frmSeleccionarCliente"));
  setWindowTitle(QStringLiteral("Seleccionar Cliente"));
  resize(700, 450);
  auto* raiz = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  fila->addWidget(new QLabel(QStringLiteral("Cliente"), this));
  edtCliente = new QLineEdit(this);
  edtCliente->setObjectName(QStringLiteral("edtCliente"));
  edtCliente->installEventFilter(this);
  fila->addWidget(edtCliente, 1);
  raiz->addLayout(fila);
  dbgClientes = new TGrillaConPie(this);
  dbgClientes->setObjectName(QStringLiteral("dbgClientes"));
  dbgClientes->AsignarDatos(&m_clientes, {Columna(QStringLiteral("sCodCliente"), QStringLiteral("Codigo")),
                                          Columna(QStringLiteral("sRazonSocial"), QStringLiteral("Nombre")),
                                          Columna(QStringLiteral("sDomicilio"), QStringLiteral("Domicilio")),
                                          Columna(QStringLiteral("sTelefono"), QStringLiteral("Telefono"))});
  raiz->addWidget(dbgClientes, 1);
  btnAceptar = new QPushButton(QStringLiteral("OK"), this);
  btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
  raiz->addWidget(btnAceptar, 0, Qt::AlignRight);
  connect(edtCliente, &QLineEdit::textChanged, this, &TfrmSeleccionarCliente::edtClienteChange);
  connect(btnAceptar, &QPushButton::clicked, this, &TfrmSeleccionarCliente::Aceptar);
  connect(dbgClientes, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    // The dataset moves to the clicked row before the window closes, because the opener takes its
    // current row as the answer.
    m_clientes.MoverA(i.row());
    dbgClientesDblClick();
  });
  connect(dbgClientes, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { m_clientes.MoverA(i.row()); });
}

void TfrmSeleccionarCliente::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Clears a filter left on by an earlier use, since OK closes without removing it.
  m_clientes.SetFiltered(false);
  dbgClientes->Refrescar();
  edtCliente->setFocus();
}

// Each change of the text replaces the whole filter, then goes to the first match so that Enter
// can accept it straight away. A closed dataset is left alone.
void TfrmSeleccionarCliente::edtClienteChange() {
  if (!m_clientes.Active()) return;
  m_clientes.SetFilterCaseInsensitive(true);
  m_clientes.SetFilter(FiltroSeleccionCliente(edtCliente->text()));
  m_clientes.SetFiltered(true);
  m_clientes.First();
  dbgClientes->Refrescar();
  SeguirFila();
}

void TfrmSeleccionarCliente::SeguirFila() {
  // RecNo counts from 0 like the grid's rows, so it serves as the row number; a negative value
  // selects nothing.
  if (m_clientes.RecNo() >= 0) dbgClientes->selectRow(m_clientes.RecNo());
}

void TfrmSeleccionarCliente::Aceptar() { done(mrOk); }

void TfrmSeleccionarCliente::dbgClientesDblClick() { Aceptar(); }

// Lets the operator search, move and accept without leaving the edit box. The handled keys return
// true so that neither the box nor the dialog acts on them again.
bool TfrmSeleccionarCliente::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtCliente && Evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // With no match Enter does nothing, so the window cannot be accepted without a row.
        if (m_clientes.Active() && !m_clientes.IsEmpty()) Aceptar();
        return true;
      case Qt::Key_Escape:
        // Cancelling gives the opener its dataset back unfiltered.
        m_clientes.SetFiltered(false);
        done(mrCancel);
        return true;
      case Qt::Key_Down:
        // The limits keep the cursor on a real row: with 3 rows, Down stops at RecNo 2 and Up at
        // 0.
        if (m_clientes.RecNo() < m_clientes.RecordCount() - 1) m_clientes.Next();
        SeguirFila();
        return true;
      case Qt::Key_Up:
        if (m_clientes.RecNo() > 0) m_clientes.Prior();
        SeguirFila();
        return true;
      default:
        break;
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}
