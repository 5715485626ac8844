#pragma once
// In-memory tables: the working tables of most screens, the HTTP server and the
// synchronisation. Columns are dynamic (they come from the database) and looked up without
// regard to letter case; rows can be appended, edited, located, sorted, filtered and found
// through named indexes. Implements the program's one dataset interface.

#include "platform/dataset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

enum class TEstadoDataSet { Inactivo, Navegando, Editando, Insertando };

struct TOpcionesIndice {
  bool Primario = false;      // unique key
  bool SinMayusculas = false; // text compared without regard to letter case
};

struct TDefIndice {
  QString Nombre;
  QString Campos;  // one or more column names separated by ';' or ','
  TOpcionesIndice Opciones;
};

using TMarcador = qint64;  // a bookmark: stays valid while its record exists

class TFiltroMemoria;
class TIndicePalabras;

class TMemTable : public TDataSet {
public:
  TMemTable();
  ~TMemTable() override;
  TMemTable(const TMemTable&) = delete;
  TMemTable& operator=(const TMemTable&) = delete;

  // --- Structure ---
  std::vector<TDefCampo> FieldDefs;
  void ClearFieldDefs() { FieldDefs.clear(); }
  void AddFieldDef(const QString& nombre, TTipoCampo tipo, int tamano = 0, bool requerido = false);
  // Builds the columns from FieldDefs; the table is left empty and closed.
  void CreateTable();

  // --- State ---
  void Open() override;
  void Close() override;
  bool Active() const override { return m_activa; }
  TEstadoDataSet State() const;
  // Deletes every record (the columns stay).
  void EmptyTable();

  // --- Rows ---
  int RecordCount() const override;
  int FieldCount() const override { return int(m_campos.size()); }
  const TDefCampo& DefCampo(int indice) const override { return m_campos.at(size_t(indice)); }
  int IndiceCampo(const QString& nombre) const override;
  QVariant Valor(int campo) const override;
  QVariant ValorEnFila(int fila, int campo) const override;
  void EstablecerValor(int campo, const QVariant& valor) override;

  // --- Editing ---
  void Append();
  void Edit();
  // Stores the record; a required column left null raises "El campo <name> es obligatorio" and a
  // repeated key of a primary index raises "Valor de clave duplicado en el índice <name>"; the
  // record stays in edit so the caller can fix it or cancel.
  void Post();
  void Cancel();
  void Delete();

  // --- Finding ---
  // Moves to the first record whose columns equal the values (several columns separated by ';').
  bool Locate(const QString& campos, const QVariantList& valores, bool sinMayusculas = false);
  bool Locate(const QString& campo, const QVariant& valor, bool sinMayusculas = false) {
    return Locate(campo, QVariantList{valor}, sinMayusculas);
  }
  TMarcador GetBookmark() const;
  bool GotoBookmark(TMarcador marcador);
  bool BookmarkValid(TMarcador marcador) const;

  // --- Indexes ---
  std::vector<TDefIndice> IndexDefs() const { return m_defIndices; }
  // A definition equal to one the table has (name, columns and options) keeps that index as it is.
  void AddIndex(const QString& nombre, const QString& campos, TOpcionesIndice opciones = {});
  bool DeleteIndex(const QString& nombre);
  bool HasIndex(const QString& nombre) const;
  // Rebuilds every index from its definition (also after maintenance was off).
  void RebuildIndexes();
  // Index maintenance off during bulk work; on again builds what is not current: every index
  // once a row changed meanwhile, else only the ones defined meanwhile.
  void DisableIndexes();
  void EnableIndexes();
  bool IndexesEnabled() const { return m_indicesActivos; }
  // Moves to the first record with that key in the named index; false when none (or no index).
  bool FindKey(const QString& indice, const QVariantList& valores);
  bool FindKey(const QString& indice, const QVariant& valor) { return FindKey(indice, QVariantList{valor}); }
  // A word index over text columns (separated by ';' or ','), which lets a filter over many rows
  // test only those that hold its words; the rows a filter lets through are the same with or
  // without it. Kept like the other index definitions (across loads and reloads, off while index
  // maintenance is off); an empty list removes it.
  void IndexarPalabras(const QString& campos);
  QString CamposPalabras() const { return m_camposPalabras; }

  // --- Bulk ---
  // Copies structure and/or rows from another dataset (any implementation).
  void LoadFromDataSet(TDataSet& origen, bool estructura = true, bool datos = true);
  // Appends a whole record at once (values in column order), with the checks of Post; the
  // current record does not move. Faster than Append/field/Post for bulk copies.
  void AgregarFila(std::vector<QVariant> valores);
  // Takes over another table's columns and rows (the other is left empty, closed); the index
  // definitions of this table stay. An index the other table has built under the same
  // definition (the word index under the same columns) is taken over with the rows instead of
  // being built again.
  void TomarDe(TMemTable& otra);
  // Sorts on a column list (separated by ';' or ','), text without regard to case by default.
  void SortOn(const QString& campos, bool sinMayusculas = true);

  // --- Filter ---
  // A filter expression: comparisons (=, <>, <, >, <=, >=), LIKE with '*' as the wildcard,
  // IS NULL, IS NOT NULL, AND, OR, NOT, parentheses and quoted literals. Setting an expression
  // that does not parse raises with the reason.
  void SetFilter(const QString& expresion);
  QString Filter() const { return m_textoFiltro; }
  void SetFiltered(bool filtrado);
  bool Filtered() const { return m_filtrado; }
  void SetFilterCaseInsensitive(bool sinMayusculas);
  bool FilterCaseInsensitive() const { return m_filtroSinMayusculas; }

  // --- Attached controls ---
  void DisableControls() { ++m_controlesDeshabilitados; }
  void EnableControls();
  bool ControlsDisabled() const { return m_controlesDeshabilitados > 0; }
  // Called after any change of rows or columns while controls are enabled (grid adapters).
  using TAviso = std::function<void()>;
  int AgregarObservador(TAviso aviso);
  void QuitarObservador(int id);
  // Expires when the table is destroyed. An observer that may outlive the table (a grid's model
  // owned by a window's widgets, destroyed after the window's own members) checks it before
  // removing itself.
  std::weak_ptr<void> Vida() const { return m_vida; }
  // Called after any change of rows or columns and after every move of the current record
  // (First, Last, Next, Prior, MoverA, Locate, FindKey, a new filter), as a data-change handler
  // of a bound control is. While controls are disabled the call is held back, and it comes once
  // when they are enabled again, however many changes and moves happened meanwhile.
  int AgregarObservadorCursor(TAviso aviso);
  void QuitarObservadorCursor(int id);
  // A number that changes with every change of the columns, rows, their order or the filter
  // (whether or not controls are disabled), so that what was read from the table can be kept
  // while it stays the same.
  quint64 Version() const { return m_version; }

protected:
  void DespuesDeNavegar() override;

private:
  struct TFila {
    TMarcador Id;
    std::vector<QVariant> Valores;
    // Position among the visible rows, valid only while Vuelta equals the table's: a new set of
    // visible rows needs no pass over the rows it hides.
    int Pos = -1;
    uint64_t Vuelta = 0;
    uint32_t Orden = 0;     // its place in the storage
    uint32_t Palabras = 0;  // its number in the word index
  };
  // The records of one key, in the order they entered; the first is held inline because most
  // keys of a lookup index have one record, and a heap block per key would double the load time.
  class TFilasClave {
  public:
    void push_back(TFila* f) {
      if (!m_primero) m_primero = f;
      else m_resto.push_back(f);
    }
    void Quitar(TFila* f);
    bool empty() const { return m_primero == nullptr; }
    template <class F>
    void ParaCada(F f) const {
      if (m_primero) f(m_primero);
      for (TFila* x : m_resto) f(x);
    }

  private:
    TFila* m_primero = nullptr;
    std::vector<TFila*> m_resto;
  };
  struct TIndice {
    TDefIndice Def;
    std::vector<int> Columnas;
    QHash<QString, TFilasClave> Mapa;
    bool Construido = false;  // Mapa holds every row
  };

  void ComprobarActiva() const;
  void ComprobarNavegando(const char* operacion) const;
  int Columna(const QString& nombre) const;  // raises when missing
  std::vector<int> Columnas(const QString& lista) const;
  TFila* FilaActual() const;
  QString ClaveIndice(const TIndice& ix, const std::vector<QVariant>& valores) const;
  QString ClaveBuscada(const TIndice& ix, const QVariantList& valores) const;
  bool ConstruirIndice(const TDefIndice& d, TIndice& ix) const;
  void IndexarFila(TFila* fila, bool palabras = true);
  void DesindexarFila(TFila* fila, bool palabras = true);
  void ConstruirPalabras();
  void ConstruirIndices(bool todos);
  void OlvidarIndices();
  void RetirarFilas();
  void ReconstruirVisibles();
  bool VisiblesPorCandidatos(const std::vector<uint64_t>& candidatos);
  void Renumerar(size_t desde);
  void RenumerarAlmacen(size_t desde);
  bool PasaFiltro(const TFila& fila) const;
  void Avisar();
  void AntesDeNavegar() override;
  int PosicionVisible(const TFila* fila) const;

  std::vector<TDefCampo> m_campos;
  QHash<QString, int> m_porNombre;  // case-folded name -> column
  QHash<QString, int> m_porNombreExacto;  // the name as defined -> column (no folding on a hit)
  std::deque<std::unique_ptr<TFila>> m_almacen;  // storage, in table order
  std::vector<TFila*> m_visibles;                // rows passing the filter, in table order
  uint64_t m_vuelta = 0;                          // see TFila::Pos
  bool m_todasVisibles = false;  // no filter: a row's visible position is its place in the storage
  QHash<TMarcador, TFila*> m_porId;
  TMarcador m_siguienteId = 1;
  bool m_activa = false;

  // The record being edited or appended.
  TEstadoDataSet m_edicion = TEstadoDataSet::Navegando;
  std::vector<QVariant> m_buffer;

  std::vector<TDefIndice> m_defIndices;
  std::vector<TIndice> m_indices;
  bool m_indicesActivos = true;
  QString m_camposPalabras;
  std::unique_ptr<TIndicePalabras> m_palabras;  // built while maintenance is on and the columns exist
  uint32_t m_siguientePalabras = 0;
  std::vector<TFila*> m_porPalabras;  // word index number -> its row (null once the row left it)

  QString m_textoFiltro;
  bool m_filtrado = false;
  bool m_filtroSinMayusculas = false;
  std::unique_ptr<TFiltroMemoria> m_filtro;

  int m_controlesDeshabilitados = 0;
  bool m_avisoPendiente = false;
  bool m_avisoCursorPendiente = false;
  std::vector<std::pair<int, TAviso>> m_observadores;
  std::vector<std::pair<int, TAviso>> m_observadoresCursor;
  void AvisarCursor();
  int m_siguienteObservador = 1;
  quint64 m_version = 0;
  std::shared_ptr<void> m_vida = std::make_shared<int>(0);
  // Rows (and their indexes) replaced by a reload, freed on a worker meanwhile; nothing else
  // refers to them any longer. Waited for before the next and when the table goes.
  std::future<void> m_retiro;
};
