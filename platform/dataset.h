#pragma once
// The one dataset interface of the program: the query dataset over SQLite and the in-memory
// tables both implement it, so routines that copy or read rows take either.

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

enum class TTipoCampo {
  Desconocido,
  Texto,       // declared with a length (VARCHAR(n), CHARACTER VARYING(n)) or CHAR
  Memo,        // TEXT and text without a length
  Entero,      // INTEGER, INT, SMALLINT
  EnteroLargo, // BIGINT, INT64, LARGEINT
  Flotante,    // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL
  Moneda,      // CURRENCY, MONEY
  Booleano,    // BOOLEAN, BOOL
  FechaHora,   // DATETIME, TIMESTAMP
  Fecha,       // DATE
  Hora,        // TIME
  Blob         // BLOB
};

// Columns of floating-point numbers (money included) and of whole numbers.
inline bool EsTipoFlotante(TTipoCampo t) { return t == TTipoCampo::Flotante || t == TTipoCampo::Moneda; }
inline bool EsTipoEntero(TTipoCampo t) { return t == TTipoCampo::Entero || t == TTipoCampo::EnteroLargo; }

struct TDefCampo {
  QString Nombre;
  TTipoCampo Tipo = TTipoCampo::Desconocido;
  int Tamano = 0;          // the declared length of text columns, 0 when none
  bool Requerido = false;  // NOT NULL in the table the column comes from
  QString TipoDeclarado;   // the declared type as the table has it ("varchar(50)")
};

// Field kind and length from a declared SQLite column type.
TDefCampo DefCampoDesdeTipoDeclarado(const QString& nombre, const QString& tipoDeclarado);

class TDataSet;

// A column's value as text, as a field's AsString gives it (numbers through no locale, booleans
// "T"/"F"), for reading a row without moving the dataset to it.
QString TextoDeValorCampo(const QVariant& v);

// A field of the current record of a dataset (a light handle: dataset and position).
class TCampo {
public:
  TCampo(TDataSet* ds, int indice) : m_ds(ds), m_indice(indice) {}
  int Indice() const { return m_indice; }
  QString FieldName() const;
  TTipoCampo DataType() const;
  int Size() const;
  bool Required() const;
  QString TipoDeclarado() const;

  bool IsNull() const;
  QVariant AsVariant() const;
  QString AsString() const;
  qint64 AsInteger() const;   // text is parsed; a fraction is truncated; null is 0
  double AsFloat() const;     // text is parsed with a point; null is 0
  bool AsBoolean() const;     // 'T', 'S', 'TRUE', '1' are true

  void SetValue(const QVariant& v);
  void SetAsString(const QString& v) { SetValue(v); }
  void SetAsInteger(qint64 v) { SetValue(v); }
  void SetAsFloat(double v) { SetValue(v); }
  void Clear() { SetValue(QVariant()); }

private:
  TDataSet* m_ds;
  int m_indice;
};

class TDataSet {
public:
  virtual ~TDataSet() = default;

  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool Active() const = 0;

  // Rows and position. RecNo is 0-based, -1 when the dataset is empty or closed.
  virtual int RecordCount() const = 0;
  int RecNo() const { return m_fila; }
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  bool IsEmpty() const { return RecordCount() == 0; }
  // Moves to a row by its 0-based number; false when out of range.
  bool MoverA(int fila);

  // Columns, looked up without regard to letter case.
  virtual int FieldCount() const = 0;
  virtual const TDefCampo& DefCampo(int indice) const = 0;
  virtual int IndiceCampo(const QString& nombre) const;
  std::vector<TDefCampo> DefinicionesCampos() const;

  TCampo Fields(int indice);
  TCampo FieldByName(const QString& nombre);  // raises when the column is missing
  std::optional<TCampo> FindField(const QString& nombre);

  // Value of a column in the current record; a null QVariant is SQL NULL.
  virtual QVariant Valor(int campo) const = 0;
  // The value of a column in any row (0-based, in the dataset's order) without moving.
  virtual QVariant ValorEnFila(int fila, int campo) const = 0;
  // Writing is for datasets that allow it; the query dataset raises.
  virtual void EstablecerValor(int campo, const QVariant& valor);

protected:
  // Called before every move of the current record (a table in edit stores the record first).
  virtual void AntesDeNavegar() {}
  // Called after every move of the current record (First, Last, Next, Prior, MoverA, and the
  // finds of implementations), even when the record stayed where it was.
  virtual void DespuesDeNavegar() {}
  // Called by implementations when their rows change wholesale (open, close, empty).
  void ReiniciarPosicion();
  // Places the current record without the checks of a move (-1: no record).
  void EstablecerPosicion(int fila) {
    m_fila = fila;
    m_eof = fila < 0;
    m_bof = fila <= 0;
  }

private:
  int m_fila = -1;
  bool m_eof = true;
  bool m_bof = true;
};

// Keeps a data set's current row across a pass over its rows: when this goes out of scope the
// data set moves back to the row it was on, if that row still exists.
class TConservarFila {
public:
  explicit TConservarFila(TDataSet& Datos) : m_datos(Datos), m_fila(Datos.RecNo()) {}
  ~TConservarFila() {
    if (m_fila >= 0 && m_fila < m_datos.RecordCount()) m_datos.MoverA(m_fila);
  }
  TConservarFila(const TConservarFila&) = delete;
  TConservarFila& operator=(const TConservarFila&) = delete;

private:
  TDataSet& m_datos;
  int m_fila;
};
