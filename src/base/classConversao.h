#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/ConversionUi.h"
#include "base/DestinationTable.h"
#include "base/EspelhoReferencia.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/StatementValues.h"

class TRunSpeedups;

// A reference table whose rows the lookups find by their key columns or add
// with the next free code. The insert binds the code under the code column's
// name and each key value under its column's name.
struct TTabelaReferencia {
    QString Tabela;                          // CIDADES
    TDestinationColumn Codigo;               // CODCIDADE, with the code's width
    std::vector<TDestinationColumn> Chaves;  // CIDADE, ESTADO: looked up and inserted, in this order
    QString SqlMaximo;                       // the fixed maximum statement
    QString SqlInsere;                       // the fixed insert

    // Cities and groups, the reference rows the converted records point at.
    // The records keep only Codigo.Width characters of the code, so a new
    // code never has more: when the largest code plus one would, the lowest
    // number no code holds (TEspelhoReferencia::NumeroNaLargura), padded to
    // the width, is taken instead. Names longer than their column in this
    // destination are looked up and stored cut to it. And names come typed
    // in any letter case, with or without their accents: when the exact
    // search finds nothing, a row whose names are equal but for letter case
    // and blanks at both ends is taken (the lowest code first); failing
    // that, the one row whose names are equal but for letter case, accents
    // and blanks (doubled inside too); only then, or when several rows are
    // equal so, is a new one added. The texts are the report's notes and the
    // failure's message.
    struct TReferida {
        QString Encontrada;   // %1 the values sought, %2 the row's, %3 its code
        QString Reutilizado;  // %1 the values, %2 the code given, %3 the largest code plus one
        QString Esgotado;     // %1 the values, %2 the largest code plus one
        QString Parecida;     // %1 the values sought, %2 the row's, %3 its code
        QString Ambigua;      // %1 the values sought, %2 how many rows, %3 each row's values and code
        QString Cortada;      // %1 the values as given, %2 as cut, %3 the columns and their widths
    };
    std::optional<TReferida> Referida;

    TDestinationTable Descricao() const;
    // The statements a run may send for this table, to be checked beforehand.
    QStringList Comandos() const;
    // Every row whose key columns are all filled: the candidates of the
    // searches that ignore letter case and accents, compared here rather than
    // by the server, whose UPPER depends on the column's character set and
    // collation.
    QString SqlCandidatos() const;
    // The search by every key, one "?" for each, in order.
    QString SqlBusca() const;
    // The codes that may hold a number of Codigo.Width digits.
    QString SqlCodigosNaLargura() const;
};

// Base of every record converter, and used as it stands by the run controller
// (transaction helpers) and by the drivers (reference lookups). It binds the
// converter to the destination connection and owns two queries on it.
class TConversao {
public:
    // aceleracoes: the run's, which the lookups ask before the database (the
    // reference tables read once); without one, the object keeps its own,
    // with the program's settings.
    TConversao(TIBDatabase& cBanco, ConversionUi& ui, TRunSpeedups* aceleracoes = nullptr);
    virtual ~TConversao();
    TConversao(const TConversao&) = delete;
    TConversao& operator=(const TConversao&) = delete;

    int QuantRegistro() const { return FQuantRegistro; }
    void SetQuantRegistro(int value) { FQuantRegistro = value; }
    int NumRegistroAtual() const { return FNumRegistroAtual; }
    void SetNumRegistroAtual(int value) { FNumRegistroAtual = value; }

    // Transaction helpers: each looks at the transaction first, so calling
    // one twice in a row is harmless. Failures reach the caller.
    void PIniciaTransacao(TIBTransaction& Transacao);
    void PConfirmaTransacao(TIBTransaction& Transacao);
    void PCancelaTransacao(TIBTransaction& Transacao);

    // Empties one destination table and commits; a failure is shown in an
    // error box and marks ErroGravacao. NomeTabela is chosen by the program.
    void PLimpaTabela(const QString& NomeTabela);
    // Switch the destination trigger PRODUTO_BI0 off and on; failures are
    // shown in a warning box and the transaction is rolled back.
    void DesativaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao);
    void AtivaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao);

    // Value normalisers: pure functions of their arguments (FValidaData also
    // reads the clock and the regional settings and rewrites its argument).
    static QString TiraMascara(const QString& Valor);
    static QString StrZero(const QString& Valor, int Qtd);
    static QString FValidaData(QString& Data);
    static QString FRetiraAcento(const QString& Valor);
    static QString FRetiraTraco(const QString& Valor);
    static QString FRetornaFJ(const QString& sCNPJ_CPF);
    static QString FRemoveCaracter(const QString& Valor);
    static QString FValidaTelefone(const QString& Tel);
    static QString FVirgulaPonto(const QString& Valor);
    static QString FSoNumero(const QString& MNumero);
    // TiraMascara for a tax number (CNPJ/CPF), keeping the letters of an
    // alphanumeric CNPJ: a value that, without its mask (".", "/", "-" and
    // blanks), is fourteen letters or digits, at least one a letter, whose
    // check digits verify comes back as those fourteen characters, letters
    // upper-cased. Words around the number ("CPF 111.444.777-35") are
    // dropped, and so are letters at its ends when its digits alone are a
    // valid CPF or CNPJ; a number with letters inside keeps its letters and
    // digits (upper-cased, without the mask), for the check to report. An
    // exemption word, or a value without digits, goes through TiraMascara.
    static QString TiraMascaraDocumento(const QString& Valor);
    static bool FCnpjAlfanumerico(const QString& Valor);

    // Reference lookups: find the row by its description (or code) and add
    // it when missing; each returns the destination's code.
    QString FCidade(const QString& Cidade, const QString& Estado);
    QString FFabricante(const QString& Fabricante);
    QString FFamilia(const QString& Familia);
    QString FPais(const QString& Pais);
    QString FClasCli(const QString& ClasCli);
    QString FLocalProd(const QString& LocalProd);
    QString FGrupo(const QString& Grupo);
    QString FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao);
    QString FSubGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& CodSubgrupo,
                                          const QString& Descricao);
    QString FUnidade(const QString& VFUNID);
    QString FRetornaCodClasFis(const QString& ClasFis);

    // The reference tables the lookups write, for the checks before a run.
    static const TTabelaReferencia& TabelaCidades();
    static const TTabelaReferencia& TabelaGrupos();
    static const TTabelaReferencia& TabelaPaises();
    static const TTabelaReferencia& TabelaClassesCliente();
    static const TTabelaReferencia& TabelaLocais();
    static TDestinationTable TabelaUnidades();
    static QStringList ComandosUnidades();

    // The width in characters the destination declares for a text column;
    // 0 when it declares none. Read once per object.
    int FLarguraColuna(const QString& Tabela, const QString& Coluna);

protected:
    // What every converter's LimpaTabela does on QAuxiliar: close, run the
    // delete, close, run "Commit;" (which makes the run's work so far durable
    // and ends the destination transaction).
    void LimpaComCommit(const QString& SqlDelete);

    std::unique_ptr<TIBQuery> QDestino;   // the converter's own writes
    std::unique_ptr<TIBQuery> QAuxiliar;  // lookups, clearing and side statements
    // The values of the statement being run, kept from one row to the next.
    TStatementValues FValores;
    TIBDatabase& cnBanco;  // lent by the main window
    bool ErroGravacao = false;
    bool Acao = false;
    ConversionUi& Ui;

private:
    // Find or create by key columns: the body of FCidade, FGrupo, FPais, FClasCli and FLocalProd.
    // SeNaoAchar, when given, is asked before a row is added.
    QString FBuscaOuCria(const TTabelaReferencia& Tabela, const QStringList& Dados,
                         const std::function<std::optional<QString>()>& SeNaoAchar = {});
    // The database's answers for a TTabelaReferencia::Referida table where
    // the reference copy stands down, computed exactly as the copy does.
    TEspelhoReferencia::TParecidas FBuscaParecidas(const TTabelaReferencia& Tabela, const QStringList& Valores);
    std::optional<QString> FMenorCodigoLivre(const TTabelaReferencia& Tabela);
    // A note in the run's report, once per text in this object's life;
    // OutraGrafia: that a row was taken whose names differ from the ones sought.
    void FAnota(const QString& Tabela, const QString& Nota, bool OutraGrafia = false);
    // Valores cut to the widths their columns have in this destination (a
    // note says so when any was longer).
    QStringList FNaLargura(const TTabelaReferencia& Tabela, const QStringList& Valores);
    // The code column of the first row the lookup statement returns, nothing when none.
    // Valores: one text per "?" of the statement, bound in order.
    std::optional<QString> FBuscaCodigo(const QString& SqlBusca, const QString& Campo, const QStringList& Valores = {});
    // The next free code of a reference table: its largest code that is a
    // number plus one, left-padded with zeros to Largura, or the first code
    // when no code is a number.
    QString FProximoCodigo(const QString& SqlMaximo, const QString& Campo, const QString& Tabela, int Largura);
    QString FProximoCodigo(const TTabelaReferencia& Tabela);
    // Runs an insert on QAuxiliar with its text parameters bound by name.
    void FInsere(const QString& SqlInsere, std::initializer_list<std::pair<QString, QString>> Valores);
    void TrocaTrigger(TIBDatabase& DbDestino, TIBTransaction& Transacao, const QString& Comando,
                      const QString& Mensagem);

    int FQuantRegistro = 0;
    int FNumRegistroAtual = 0;
    // The run's speedups, or this object's own, made when first asked for.
    TRunSpeedups& Aceleracoes();
    // The reference table read into memory in the current transaction, or
    // nothing while the database answers.
    TEspelhoReferencia* FEspelho(const TTabelaReferencia& Tabela);
    TRunSpeedups* FAceleracoes = nullptr;
    std::unique_ptr<TRunSpeedups> FAceleracoesProprias;
    std::map<QString, int> FLarguras;  // by table and column
    QSet<QString> FAnotadas;
};
