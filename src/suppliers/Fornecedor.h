#pragma once

#include <QString>
#include <QStringList>

#include "base/TableColumns.h"
#include "base/classConversao.h"

// One supplier on its way into FORNECE. Every setter cleans its value as it
// is set (apostrophes deleted first, then masks, accents, letter case,
// width); GravaFornecedor inserts the row and clears the record for the next
// one.
class TConverteFornece : public TConversao {
public:
    // The 28 columns of FORNECE the insert writes, in their order, each with
    // the property it reads and the most characters that property can hold.
    static const TTableColumns<TConverteFornece>& Colunas();
    // FORNECE as the insert writes it.
    static TDestinationTable Tabela();
    // The statements a supplier run sends to FORNECE (the insert of a cleared
    // record), to be prepared before anything is emptied.
    static QStringList Comandos(TIBDatabase& cBanco, ConversionUi& ui);

    TConverteFornece(TIBDatabase& cBanco, ConversionUi& ui);

    const QString& CodFornec() const { return FCodFornec; }
    void SetCodFornec(const QString& Value);
    // A supplier's code as SetCodFornec stores it (apostrophes removed, the
    // first six characters, zero-padded to six): what a product that names
    // its supplier by code is compared with.
    static QString CodigoGravado(const QString& Value);
    const QString& CodCliente() const { return FCodCliente; }
    void SetCodCliente(const QString& Value);
    const QString& Nome() const { return FNome; }
    void SetNome(const QString& Value);
    const QString& NomeFantasia() const { return FNomeFantasia; }
    void SetNomeFantasia(const QString& Value);
    const QString& Contato() const { return FContato; }
    void SetContato(const QString& Value);
    const QString& Endereco() const { return FEndereco; }
    void SetEndereco(const QString& Value);
    const QString& Bairro() const { return FBairro; }
    void SetBairro(const QString& Value);
    const QString& Cep() const { return FCep; }
    void SetCep(const QString& Value);
    const QString& CodCidade() const { return FCodCidade; }
    // Zero-padded to five, but the empty text stays empty.
    void SetCodCidade(const QString& Value);
    const QString& NomeCidade() const { return FNomeCidade; }
    void SetNomeCidade(const QString& Value);
    const QString& Numero() const { return FNumero; }
    void SetNumero(const QString& Value);
    const QString& Complemento() const { return FComplemento; }
    void SetComplemento(const QString& Value);
    const QString& Estado() const { return FEstado; }
    // A state's full name becomes its code; any other value is only cut to
    // two characters, its letter case kept.
    void SetEstado(const QString& Value);
    const QString& InscMunicipal() const { return FInscMunicipal; }
    void SetInscMunicipal(const QString& Value);
    const QString& Pessoa_FJ() const { return FPessoa_FJ; }
    void SetPessoa_FJ(const QString& Value);
    const QString& CgcCpf() const { return FCgcCpf; }
    // Digits only, except that an alphanumeric CNPJ keeps its letters.
    void SetCgcCpf(const QString& Value);
    const QString& InscEst() const { return FInscEst; }
    void SetInscEst(const QString& Value);
    const QString& Fone() const { return FFone; }
    // Cut to 16 characters before the digits are kept, so signs and blanks
    // among the first 16 cost digits at the end.
    void SetFone(const QString& Value);
    const QString& Fax() const { return FFax; }
    void SetFax(const QString& Value);
    const QString& Celular() const { return FCelular; }
    void SetCelular(const QString& Value);
    const QString& Email() const { return FEmail; }
    // Trimmed, never cut.
    void SetEmail(const QString& Value);
    // Fits the e-mail list to a column of Largura characters (0: any
    // length): the whole addresses that fit, in their order, up to the
    // first that does not; never part of one.
    void AjustaEmail(int Largura);
    const QString& HomePage() const { return FHomePage; }
    void SetHomePage(const QString& Value);
    const QString& CampoLivre1() const { return FCampoLivre1; }
    void SetCampoLivre1(const QString& Value);
    const QString& CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);
    const QString& ContaCx() const { return FContaCx; }
    void SetContaCx(const QString& Value);
    const QString& CTCTbred() const { return FCTCTbred; }
    void SetCTCTbred(const QString& Value);
    const QString& Observacao() const { return FObservacao; }
    void SetObservacao(const QString& Value);
    const QString& Ativo() const { return FAtivo; }
    // The one setter that leaves apostrophes alone.
    void SetAtivo(const QString& Value);
    const QString& TipoFornece() const { return FTipoFornece; }
    void SetTipoFornece(const QString& Value);

    // Empties FORNECE, then "Commit;": the run's work so far becomes durable.
    void LimpaTabela();
    // Inserts the record and clears it; always true, failures raise (the
    // record then stays as it was).
    bool GravaFornecedor();

private:
    // The driver resets the record of a row the destination refused, as a
    // write would have.
    friend class TFornecedoresController;

    // Clears every property but CodCliente, Ativo, ContaCx and CTCTbred;
    // CodFornec becomes 000000, as its setter pads the empty text.
    void LimpaVariavel();

    QString FCodFornec;
    QString FCodCliente;
    QString FNome;
    QString FNomeFantasia;
    QString FContato;
    QString FEndereco;
    QString FBairro;
    QString FCep;
    QString FCodCidade;
    QString FNomeCidade;
    QString FNumero;
    QString FComplemento;
    QString FEstado;
    QString FInscMunicipal;
    QString FPessoa_FJ;
    QString FCgcCpf;
    QString FInscEst;
    QString FFone;
    QString FFax;
    QString FCelular;
    QString FEmail;
    QString FHomePage;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FContaCx;
    QString FCTCTbred;
    QString FObservacao;
    QString FAtivo;
    QString FTipoFornece;
};
