// Reference-table lookups of TConversao. The reference tables are the only
// state that answers (a row one call adds is found by the next); an object
// keeps besides only the widths it read of the destination's columns and the
// notes it made. With the run's reference copies on (TRunSpeedups) the
// lookups of CIDADES, GRUPROD, PAISES, CLASCLI, LOCALPROD and UNIDADES are
// answered from the table read once where the database's answer could not
// differ; every other call asks the database. Values in lookup conditions are
// bound in the order of their "?" markers; inserted values are bound by name.
#include <algorithm>
#include <optional>
#include <vector>

#include "base/RunSpeedups.h"
#include "base/TextRules.h"
#include "base/classConversao.h"
#include "db/DatabaseError.h"

namespace {

// Codes are text. Shops keep codes of letters among the numbers (a group
// ONG, a city EXTER): those take no part in the next code, which follows the
// largest code that is a number (TEspelhoReferencia::NumeroDoCodigo: digits
// only, blanks at the end not counting, as a CHAR column pads its values).
// And as text '999' sorts after '1000', so a plain MAX() would keep
// answering 999 once a code has grown a digit, and the next insert would
// collide: the maximum is taken among the longest of those codes only.
QString NumericCodesOnly(const QString& column, const QString& table)
{
    // For CODGRUPO this yields "TRIM(TRAILING FROM CODGRUPO) SIMILAR TO '[0123456789]{1,18}'": one
    // to eighteen digits once the CHAR padding is dropped, so '012  ' counts and 'ONG' does not.
    const QString numero = QStringLiteral("TRIM(TRAILING FROM %1) SIMILAR TO '[0123456789]{1,18}'").arg(column);
    // The text starts with " WHERE", so the statement it is appended to must end at its FROM
    // clause with no condition of its own. Traced with codes '999', '1000' and 'ONG': the subquery
    // finds the longest numeric length, 4, and the outer MAX sees only '1000', answering 1000.
    return QStringLiteral(
               " WHERE %1 AND CHAR_LENGTH(TRIM(TRAILING FROM %2)) = (SELECT MAX(CHAR_LENGTH(TRIM(TRAILING FROM %2))) "
               "FROM %3 WHERE %1)")
        .arg(numero, column, table);
}

// The first n characters, a pair of surrogates counting as one: the
// destination's widths count characters, and a pair is never split.
QString FirstCodePoints(const QString& s, int n)
{
    qsizetype end = 0;
    // Counts code points: for "a", a surrogate pair and "b" with n = 2, end stops at 3, keeping
    // the pair whole and dropping "b". A high surrogate with no low one after it counts as one
    // unit.
    for (int count = 0; end < s.size() && count < n; ++count)
        end += (s.at(end).isHighSurrogate() && end + 1 < s.size() && s.at(end + 1).isLowSurrogate()) ? 2 : 1;
    // When nothing is cut the string comes back unchanged, which lets FNaLargura detect a cut by
    // comparing sizes.
    return end == s.size() ? s : s.left(end);
}

TDestinationColumn Texto(const QString& name, int width = 0)
{
    // Width 0 leaves the width unstated; the key columns of CIDADES are built this way, and
    // FNaLargura reads their width from the destination instead.
    return {name, TColumnKind::Text, width};
}

}  // namespace

TDestinationTable TTabelaReferencia::Descricao() const
{
    // The code column comes first, then the keys in their order.
    TDestinationTable t{Tabela, {Codigo}};
    t.Columns.insert(t.Columns.end(), Chaves.begin(), Chaves.end());
    return t;
}

QStringList TTabelaReferencia::Comandos() const
{
    // The maximum statement is listed with the same numeric-only condition FProximoCodigo appends,
    // so the check sees the text a run actually sends.
    QStringList comandos{SqlMaximo + NumericCodesOnly(Codigo.Name, Tabela), SqlInsere};
    // Only tables with Referida texts run the candidate and free-code statements, so only they
    // list them.
    if (Referida)
        comandos << SqlCandidatos() << SqlCodigosNaLargura();
    return comandos;
}

QString TTabelaReferencia::SqlBusca() const
{
    QString sql = QStringLiteral("SELECT ") + Codigo.Name + QStringLiteral(" FROM ") + Tabela;
    // For CIDADES this gives "SELECT CODCIDADE FROM CIDADES WHERE CIDADE = ? AND ESTADO = ?", with
    // the markers in the order of Chaves, the order in which FBuscaCodigo binds its values.
    for (size_t i = 0; i < Chaves.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + Chaves[i].Name + QStringLiteral(" = ?");
    return sql;
}

QString TTabelaReferencia::SqlCandidatos() const
{
    // The code is selected first and then each key, so in FBuscaParecidas field 0 is the code and
    // fields 1 onward follow Chaves.
    QString sql = QStringLiteral("SELECT ") + Codigo.Name;
    for (const TDestinationColumn& chave : Chaves)
        sql += QStringLiteral(", ") + chave.Name;
    sql += QStringLiteral(" FROM ") + Tabela;
    // Rows with any null key are left out, so they can never match a value.
    for (size_t i = 0; i < Chaves.size(); ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + Chaves[i].Name +
               QStringLiteral(" IS NOT NULL");
    return sql;
}

QString TTabelaReferencia::SqlCodigosNaLargura() const
{
    // For CODGRUPO, width 3, this keeps codes of one to three characters after trailing blanks are
    // dropped; longer codes can never be a number of that width.
    return QStringLiteral("SELECT %1 FROM %2 WHERE CHAR_LENGTH(TRIM(TRAILING FROM %1)) BETWEEN 1 AND %3")
        .arg(Codigo.Name, Tabela, QString::number(Codigo.Width));
}

const TTabelaReferencia& TConversao::TabelaCidades()
{
    // Function-local static: built on the first call and shared by every later caller. CIDADE and
    // ESTADO carry no width here; FNaLargura asks the destination for theirs.
    static const TTabelaReferencia t{
        QStringLiteral("CIDADES"),
        Texto(QStringLiteral("CODCIDADE"), 5),
        {Texto(QStringLiteral("CIDADE")), Texto(QStringLiteral("ESTADO"))},
        QStringLiteral(" SELECT MAX(CODCIDADE) AS CODCIDADE     FROM CIDADES                      "),
        QStringLiteral(" INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO)                  VALUES (:CODCIDADE, :CIDADE, "
                       ":ESTADO) "),
        TTabelaReferencia::TReferida{
            QStringLiteral("Cidade \"%1\" encontrada como \"%2\" (código %3), sem diferenciar maiúsculas de "
                           "minúsculas nem brancos nas pontas."),
            QStringLiteral("Cidade \"%1\" cadastrada com o código %2, o menor livre: o código seguinte ao maior, %3, "
                           "não caberia nos 5 caracteres que clientes e fornecedores guardam."),
            QStringLiteral("A cidade \"%1\" não pôde ser cadastrada: o código seguinte ao maior, %2, não caberia "
                           "nos 5 caracteres que clientes e fornecedores guardam, e todos os códigos de 00001 a "
                           "99999 estão em uso."),
            QStringLiteral("Cidade \"%1\" encontrada como \"%2\" (código %3), sem diferenciar maiúsculas de "
                           "minúsculas, acentos nem brancos."),
            QStringLiteral("Cidade \"%1\" cadastrada como nova: %2 cidades só diferem dela em maiúsculas e "
                           "minúsculas, acentos ou brancos (%3), e nenhuma foi escolhida."),
            QStringLiteral("Cidade \"%1\" procurada e gravada como \"%2\", na largura que o destino dá a "
                           "CIDADES (%3).")}};
    return t;
}

const TTabelaReferencia& TConversao::TabelaGrupos()
{
    static const TTabelaReferencia t{
        QStringLiteral("GRUPROD"),
        Texto(QStringLiteral("CODGRUPO"), 3),
        {Texto(QStringLiteral("DESCRICAO"))},
        QStringLiteral(" SELECT MAX(CODGRUPO) AS CODGRUPO    FROM GRUPROD                   "),
        QStringLiteral(" INSERT INTO GRUPROD (CODGRUPO, DESCRICAO)                VALUES  (:CODGRUPO, :DESCRICAO) "),
        TTabelaReferencia::TReferida{
            QStringLiteral("Grupo \"%1\" encontrado como \"%2\" (código %3), sem diferenciar maiúsculas de "
                           "minúsculas nem brancos nas pontas."),
            QStringLiteral("Grupo \"%1\" cadastrado com o código %2, o menor livre: o código seguinte ao maior, %3, "
                           "não caberia nos 3 caracteres que o produto guarda."),
            QStringLiteral("O grupo \"%1\" não pôde ser cadastrado: o código seguinte ao maior, %2, não caberia "
                           "nos 3 caracteres que o produto guarda, e todos os códigos de 001 a 999 estão em uso."),
            QStringLiteral("Grupo \"%1\" encontrado como \"%2\" (código %3), sem diferenciar maiúsculas de "
                           "minúsculas, acentos nem brancos."),
            QStringLiteral("Grupo \"%1\" cadastrado como novo: %2 grupos só diferem dele em maiúsculas e "
                           "minúsculas, acentos ou brancos (%3), e nenhum foi escolhido."),
            QStringLiteral("Grupo \"%1\" procurado e gravado como \"%2\", na largura que o destino dá a "
                           "GRUPROD (%3).")}};
    return t;
}

const TTabelaReferencia& TConversao::TabelaPaises()
{
    // Without Referida there is no cut to width, no near-match search and no reuse of free codes;
    // FPais cuts the name to 60 itself.
    static const TTabelaReferencia t{
        QStringLiteral("PAISES"),
        Texto(QStringLiteral("CODPAIS"), 4),
        {Texto(QStringLiteral("NOMEPAIS"), 60)},
        QStringLiteral(" SELECT MAX(CODPAIS) AS CODPAIS    FROM PAISES                  "),
        QStringLiteral(" INSERT INTO PAISES (CODPAIS, NOMEPAIS)                VALUES (:CODPAIS, :NOMEPAIS) "),
        std::nullopt};
    return t;
}

const TTabelaReferencia& TConversao::TabelaClassesCliente()
{
    static const TTabelaReferencia t{
        QStringLiteral("CLASCLI"),
        Texto(QStringLiteral("CODCLASCLI"), 3),
        {Texto(QStringLiteral("DESCRICAO"), 20)},
        QStringLiteral(" SELECT MAX(CODCLASCLI) AS CODCLASCLI    FROM CLASCLI                       "),
        QStringLiteral(
            " INSERT INTO CLASCLI (CODCLASCLI, DESCRICAO)                 VALUES (:CODCLASCLI, :DESCRICAO) "),
        std::nullopt};
    return t;
}

const TTabelaReferencia& TConversao::TabelaLocais()
{
    static const TTabelaReferencia t{
        QStringLiteral("LOCALPROD"),
        Texto(QStringLiteral("CODLOCAL"), 8),
        {Texto(QStringLiteral("DESCRICAO"), 20)},
        QStringLiteral(" SELECT MAX(CODLOCAL) AS CODLOCAL       FROM LOCALPROD                    "),
        QStringLiteral(
            " INSERT INTO LOCALPROD (CODLOCAL, DESCRICAO)                 VALUES (:CODLOCAL, :DESCRICAO)   "),
        std::nullopt};
    return t;
}

namespace {
// Uses the named parameter PUNIDADE rather than "?", bound by name in FUnidade and through
// FInsere.
const QString kBuscaUnidade = QStringLiteral("Select UNIDADE from UNIDADES Where UNIDADE = :PUNIDADE");
const QString kInsereUnidade = QStringLiteral("Insert Into UNIDADES (UNIDADE) Values(:PUNIDADE)");
}  // namespace

TDestinationTable TConversao::TabelaUnidades()
{
    return {QStringLiteral("UNIDADES"), {Texto(QStringLiteral("UNIDADE"), 6)}};
}

QStringList TConversao::ComandosUnidades()
{
    // The same two texts FUnidade sends, listed for the checks before a run.
    return {kBuscaUnidade, kInsereUnidade};
}

QString TConversao::FProximoCodigo(const QString& SqlMaximo, const QString& Campo, const QString& Tabela, int Largura)
{
    QAuxiliar->Close();
    // The numeric-only condition is appended here, at run time, which is why SqlMaximo itself
    // holds no WHERE.
    QAuxiliar->SQL().SetText(SqlMaximo + NumericCodesOnly(Campo, Tabela));
    QAuxiliar->Open();
    const TField& maximo = QAuxiliar->FieldByName(Campo);
    // With no numeric code at all, the first code is "1" padded, e.g. "00001" for width 5.
    if (maximo.IsNull())
        return StrZero(QStringLiteral("1"), Largura);
    // A largest code of 41 with width 5 gives "00042"; 999 with width 3 gives "1000", longer than
    // the width, which the callers check afterwards.
    return StrZero(QString::number(maximo.AsInteger() + 1), Largura);
}

QString TConversao::FProximoCodigo(const TTabelaReferencia& Tabela)
{
    return FProximoCodigo(Tabela.SqlMaximo, Tabela.Codigo.Name, Tabela.Tabela, Tabela.Codigo.Width);
}

std::optional<QString> TConversao::FBuscaCodigo(const QString& SqlBusca, const QString& Campo,
                                                const QStringList& Valores)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlBusca);
    // Without values the statement opens with no parameters, as the fixed search in FCidade's BHTE
    // case needs.
    if (Valores.isEmpty()) {
        QAuxiliar->Open();
    } else {
        // FValores is shared between statements: it is cleared here so that values bound earlier
        // never reach this one.
        FValores.Clear();
        for (const QString& valor : Valores)
            FValores.AddText(valor);
        QAuxiliar->Open(FValores);
    }
    // Only the first row counts; further rows with the same key are ignored.
    if (QAuxiliar->IsEmpty())
        return std::nullopt;
    return QAuxiliar->FieldByName(Campo).AsString();
}

void TConversao::FInsere(const QString& SqlInsere, std::initializer_list<std::pair<QString, QString>> Valores)
{
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(SqlInsere);
    // Each pair is a parameter name and its text, and every value is bound as a string.
    for (const auto& [nome, valor] : Valores)
        QAuxiliar->ParamByName(nome).SetAsString(valor);
    QAuxiliar->ExecSQL();
}

TEspelhoReferencia* TConversao::FEspelho(const TTabelaReferencia& Tabela)
{
    // The copy is requested under QAuxiliar's transaction, the one the lookups' own statements run
    // in; a null result means the database must answer.
    return Aceleracoes().ReferenceTable(cnBanco, QAuxiliar->Transaction(), Tabela);
}

QString TConversao::FBuscaOuCria(const TTabelaReferencia& Tabela, const QStringList& Dados,
                                 const std::function<std::optional<QString>()>& SeNaoAchar)
{
    // Values are cut before any search, so the search and the insert use the same text; FNaLargura
    // needs Referida for its note, hence the condition.
    const QStringList valores = Tabela.Referida ? FNaLargura(Tabela, Dados) : Dados;
    TEspelhoReferencia* espelho = FEspelho(Tabela);
    // A default TResposta counts as unanswered, which sends the search to the database when there
    // is no copy or the copy cannot judge the value.
    TEspelhoReferencia::TResposta resposta = espelho ? espelho->Busca(valores) : TEspelhoReferencia::TResposta{};
    if (!resposta.Respondida) {
        resposta.Codigo = FBuscaCodigo(Tabela.SqlBusca(), Tabela.Codigo.Name, valores);
    }
    // An exact match wins over every other rule.
    if (resposta.Codigo)
        return *resposta.Codigo;
    // SeNaoAchar runs only after the exact search failed; a code it returns is used with no insert
    // and no note.
    if (SeNaoAchar)
        if (const auto achado = SeNaoAchar())
            return *achado;

    // A value the table read once cannot judge is the database's to handle from end to end.
    const bool copia = espelho && resposta.Respondida;
    // The values joined with " / " form the description used in every note, the journal and the
    // exhaustion message, e.g. "CAMPINAS / SP".
    const QString descricao = valores.join(QStringLiteral(" / "));
    if (Tabela.Referida) {
        // Near matches come from the copy only when it also answered the exact search; otherwise
        // FBuscaParecidas asks the database with the same comparisons.
        const TEspelhoReferencia::TRespostaParecidas lidas =
            copia ? espelho->BuscaParecidas(valores) : TEspelhoReferencia::TRespostaParecidas{};
        const TEspelhoReferencia::TParecidas parecidas =
            lidas.Respondida ? lidas.Linhas : FBuscaParecidas(Tabela, valores);
        auto nomes = [](const TEspelhoReferencia::TLinha& linha) { return linha.Valores.join(QStringLiteral(" / ")); };
        // First choice: a row equal but for letter case and end blanks; when several are, the one
        // that sorts first by TEspelhoReferencia::Antes.
        if (const auto& linha = parecidas.SemCaixa) {
            FAnota(Tabela.Tabela, Tabela.Referida->Encontrada.arg(descricao, nomes(*linha), linha->Codigo), true);
            return linha->Codigo;
        }
        // Second choice: a row equal also when accents and inner blanks are ignored, taken only if
        // it is the only such row.
        if (parecidas.SemAcento.size() == 1) {
            const TEspelhoReferencia::TLinha& linha = parecidas.SemAcento.front();
            FAnota(Tabela.Tabela, Tabela.Referida->Parecida.arg(descricao, nomes(linha), linha.Codigo), true);
            return linha.Codigo;
        }
        // Two rows or more: which one the shop meant is for a person to say.
        if (parecidas.SemAcento.size() > 1) {
            QStringList linhas;
            for (const TEspelhoReferencia::TLinha& linha : parecidas.SemAcento)
                linhas << QStringLiteral("\"%1\" (%2)").arg(nomes(linha), linha.Codigo);
            FAnota(Tabela.Tabela, Tabela.Referida->Ambigua.arg(descricao, QString::number(linhas.size()),
                                                               linhas.join(QStringLiteral(", "))));
        }
    }

    // The next code comes from the copy when it answered, otherwise from the database's maximum.
    const std::optional<QString> proximo = copia ? espelho->ProximoCodigo() : std::nullopt;
    QString codigo = proximo ? *proximo : FProximoCodigo(Tabela);
    QString seguinte;  // the largest code plus one, when it is too long for the records that keep the code
    // Only Referida tables are held to the width; the others insert the code however long it is.
    // For GRUPROD, width 3, a largest code of 999 gives "1000", so the lowest free number from 001
    // to 999 is used and "1000" is kept for the note.
    if (Tabela.Referida && codigo.size() > Tabela.Codigo.Width) {
        seguinte = codigo;
        const TEspelhoReferencia::TResposta livre =
            copia ? espelho->MenorCodigoLivre() : TEspelhoReferencia::TResposta{};
        const std::optional<QString> menor = livre.Respondida ? livre.Codigo : FMenorCodigoLivre(Tabela);
        // Every number of that width is in use: the exception carries the Esgotado text and
        // nothing is inserted.
        if (!menor)
            throw Exception(Tabela.Referida->Esgotado.arg(descricao, seguinte));
        codigo = *menor;
    }
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(Tabela.SqlInsere);
    // Parameters are bound under the column names, so SqlInsere must name its parameters after
    // Codigo and Chaves.
    QAuxiliar->ParamByName(Tabela.Codigo.Name).SetAsString(codigo);
    for (size_t i = 0; i < Tabela.Chaves.size(); ++i)
        QAuxiliar->ParamByName(Tabela.Chaves[i].Name).SetAsString(valores.at(qsizetype(i)));
    try {
        QAuxiliar->ExecSQL();
    } catch (...) {
        if (espelho)
            espelho->Esquece();
        throw;
    }
    // The copy learns the new row, so the next lookup of the same values finds it without asking
    // the database.
    if (espelho)
        espelho->Inserida(codigo, valores);
    Ui.Journal().ReferenceCreated(Tabela.Tabela, codigo, descricao);
    // The reuse note is written only after the insert succeeded.
    if (!seguinte.isEmpty())
        FAnota(Tabela.Tabela, Tabela.Referida->Reutilizado.arg(descricao, codigo, seguinte));
    return codigo;
}

QStringList TConversao::FNaLargura(const TTabelaReferencia& Tabela, const QStringList& Valores)
{
    QStringList cortados = Valores;
    QStringList colunas;
    // Stops at the shorter of the values and the keys; any extra values pass through uncut.
    for (qsizetype i = 0; i < cortados.size() && size_t(i) < Tabela.Chaves.size(); ++i) {
        const QString& coluna = Tabela.Chaves[size_t(i)].Name;
        const int largura = FLarguraColuna(Tabela.Tabela, coluna);
        // A column with no declared width (0) is not cut.
        if (largura <= 0)
            continue;
        const QString cortado = FirstCodePoints(cortados.at(i), largura);
        // Equal sizes mean FirstCodePoints cut nothing.
        if (cortado.size() == cortados.at(i).size())
            continue;
        cortados[i] = cortado;
        colunas << QStringLiteral("%1: %2 caracteres").arg(coluna, QString::number(largura));
    }
    // Tabela.Referida is dereferenced here, so only tables that have it may come through;
    // FBuscaOuCria calls this only for those. Example: a 25-character city name in a column of
    // width 20 keeps its first 20 characters, and the note names "CIDADE: 20 caracteres".
    if (!colunas.isEmpty())
        FAnota(Tabela.Tabela,
               Tabela.Referida->Cortada.arg(Valores.join(QStringLiteral(" / ")), cortados.join(QStringLiteral(" / ")),
                                            colunas.join(QStringLiteral(", "))));
    return cortados;
}

TEspelhoReferencia::TParecidas TConversao::FBuscaParecidas(const TTabelaReferencia& Tabela, const QStringList& Valores)
{
    // The sought values are reduced once; each row is reduced the same way in the loop and
    // compared to them as a whole list.
    const QStringList semCaixa = TEspelhoReferencia::SemCaixa(Valores);
    const QStringList semAcento = TEspelhoReferencia::SemAcento(Valores);
    TEspelhoReferencia::TParecidas parecidas;
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(Tabela.SqlCandidatos());
    QAuxiliar->Open();
    for (; !QAuxiliar->Eof(); QAuxiliar->Next()) {
        // Rows without a code could not be returned and are skipped.
        if (QAuxiliar->Fields(0).IsNull())
            continue;
        TEspelhoReferencia::TLinha linha{QAuxiliar->Fields(0).AsString(), {}};
        for (int i = 1; i < QAuxiliar->FieldCount(); ++i)
            linha.Valores << TMirrorGuard::WithoutTrailingBlanks(QAuxiliar->Fields(i).AsString());
        // Only the row that sorts first by Antes is kept for the case-only match.
        if (TEspelhoReferencia::SemCaixa(linha.Valores) == semCaixa &&
            (!parecidas.SemCaixa || TEspelhoReferencia::Antes(linha, *parecidas.SemCaixa)))
            parecidas.SemCaixa = linha;
        // The same row may also join the accent-free list, which is sorted afterwards by the same
        // Antes order, so its front does not depend on the order the server returns rows in.
        if (TEspelhoReferencia::SemAcento(linha.Valores) == semAcento)
            parecidas.SemAcento.push_back(std::move(linha));
    }
    QAuxiliar->Close();
    std::sort(parecidas.SemAcento.begin(), parecidas.SemAcento.end(), TEspelhoReferencia::Antes);
    return parecidas;
}

std::optional<QString> TConversao::FMenorCodigoLivre(const TTabelaReferencia& Tabela)
{
    const int largura = Tabela.Codigo.Width;
    // limite is 10 to the width: 1000 for width 3, so the candidates are 1 to 999 and 0 is never
    // offered.
    int limite = 1;
    for (int i = 0; i < largura; ++i)
        limite *= 10;
    std::vector<bool> usados(size_t(limite), false);
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(Tabela.SqlCodigosNaLargura());
    QAuxiliar->Open();
    for (; !QAuxiliar->Eof(); QAuxiliar->Next())
        if (const auto numero = TEspelhoReferencia::NumeroNaLargura(QAuxiliar->Fields(0).AsString(), largura))
            usados[size_t(*numero)] = true;
    QAuxiliar->Close();
    // The lowest unmarked number wins, padded: with 001 to 003 in use, "004" comes back.
    for (int numero = 1; numero < limite; ++numero)
        if (!usados[size_t(numero)])
            return StrZero(QString::number(numero), largura);
    // nullopt when every number is used, which FBuscaOuCria turns into the Esgotado exception.
    return std::nullopt;
}

int TConversao::FLarguraColuna(const QString& Tabela, const QString& Coluna)
{
    // The cache key is "TABLE.COLUMN", so each column reads the system tables once per object; a 0
    // is cached too.
    const QString chave = Tabela + u'.' + Coluna;
    if (const auto lida = FLarguras.find(chave); lida != FLarguras.end())
        return lida->second;
    QAuxiliar->Close();
    // Reads the character length the destination's metadata declares for the column's domain.
    QAuxiliar->SQL().SetText(QStringLiteral(
        "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
        "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :TABELA AND RF.RDB$FIELD_NAME = :COLUNA"));
    QAuxiliar->ParamByName(QStringLiteral("TABELA")).SetAsString(Tabela);
    QAuxiliar->ParamByName(QStringLiteral("COLUNA")).SetAsString(Coluna);
    QAuxiliar->Open();
    // No such column, or a column without a character length, gives 0.
    const int largura =
        QAuxiliar->IsEmpty() || QAuxiliar->Fields(0).IsNull() ? 0 : int(QAuxiliar->Fields(0).AsInteger());
    QAuxiliar->Close();
    FLarguras[chave] = largura;
    return largura;
}

void TConversao::FAnota(const QString& Tabela, const QString& Nota, bool OutraGrafia)
{
    // Notes are compared by their whole text, which includes the values, so the same kind of note
    // for another value is still written.
    if (FAnotadas.contains(Nota))
        return;
    FAnotadas.insert(Nota);
    // Notes about a row taken under another spelling go to their own journal entry; all the others
    // are warnings.
    if (OutraGrafia)
        Ui.Journal().LookupRespelled(Tabela, Nota);
    else
        Ui.Journal().LookupWarning(Tabela, Nota);
}

QString TConversao::FCidade(const QString& Cidade, const QString& Estado)
{
    // Some systems wrote Belo Horizonte as BHTE: when no BHTE is there, the
    // row of BELO HORIZONTE counts, whatever its state, before a city BHTE is added.
    auto beloHorizonte = [&]() -> std::optional<QString> {
        // The raw argument is compared before any upper-casing, so only the exact text "BHTE"
        // qualifies.
        if (Cidade != QLatin1String("BHTE"))
            return std::nullopt;
        // The copy answers by the first key alone when it can; otherwise the search below runs
        // with no state condition and takes the first row returned.
        if (TEspelhoReferencia* espelho = FEspelho(TabelaCidades()))
            if (const auto resposta = espelho->BuscaPrimeiraChave(QStringLiteral("BELO HORIZONTE"));
                resposta.Respondida)
                return resposta.Codigo;
        return FBuscaCodigo(QStringLiteral(" SELECT CODCIDADE                      FROM CIDADES                 "
                                           "      WHERE CIDADE = 'BELO HORIZONTE' "),
                            TabelaCidades().Codigo.Name);
    };
    // Both names pass through UpperAscii before the search; the Belo Horizonte fallback is tried
    // only after the exact search for the city with its state fails.
    return FBuscaOuCria(TabelaCidades(), {UpperAscii(Cidade), UpperAscii(Estado)}, beloHorizonte);
}

QString TConversao::FGrupo(const QString& Grupo)
{
    return FBuscaOuCria(TabelaGrupos(), {UpperAscii(Grupo)});
}

QString TConversao::FPais(const QString& Pais)
{
    // Cut to 60 here, since PAISES has no Referida and FNaLargura does not cut its values.
    return FBuscaOuCria(TabelaPaises(), {UpperAscii(FirstChars(Pais, 60))});
}

QString TConversao::FClasCli(const QString& ClasCli)
{
    return FBuscaOuCria(TabelaClassesCliente(), {UpperAscii(FirstChars(ClasCli, 20))});
}

QString TConversao::FLocalProd(const QString& LocalProd)
{
    return FBuscaOuCria(TabelaLocais(), {UpperAscii(FirstChars(LocalProd, 20))});
}

QString TConversao::FFabricante(const QString& Fabricante)
{
    QString codigo;
    try {
        // The name is cut to 30 characters for both the search and the insert, so a long name
        // added once is found by the next call.
        const QString descricao = FirstChars(Fabricante, 30);
        QAuxiliar->Close();
        QAuxiliar->SQL().SetText(QStringLiteral(
            "  SELECT CODFABRIC                   FROM CADFABR                    WHERE DESCRICAO = :PFABRIC    "));
        QAuxiliar->ParamByName(QStringLiteral("PFABRIC")).SetAsString(descricao);
        QAuxiliar->Open();
        // A null CODFABRIC is taken as no matching row.
        const TField& achado = QAuxiliar->FieldByName(QStringLiteral("CODFABRIC"));
        if (!achado.IsNull())
            return achado.AsString();
        // An empty name that is not found returns an empty code and adds nothing.
        if (Fabricante.isEmpty())
            return codigo;

        // Width 5: with a largest code of 00012 the new one is "00013".
        codigo =
            FProximoCodigo(QStringLiteral("SELECT MAX(CODFABRIC) AS CODFABRIC   FROM CADFABR                     "),
                           QStringLiteral("CODFABRIC"), QStringLiteral("CADFABR"), 5);
        FInsere(QStringLiteral("INSERT INTO CADFABR (                           CODFABRIC, "
                               "DESCRICAO)        VALUES(                                    "
                               ":PCODFABRIC, :PFABRIC)  "),
                {{QStringLiteral("PCODFABRIC"), codigo}, {QStringLiteral("PFABRIC"), descricao}});
        // Journaled before the commit that keeps it: a rollback takes back only what came after.
        Ui.Journal().ReferenceCreated(QStringLiteral("CADFABR"), codigo, descricao);
        // Commits the whole transaction QAuxiliar runs in, right after the insert.
        QAuxiliar->SQL().SetText(QStringLiteral("COMMIT"));
        QAuxiliar->ExecSQL();
    } catch (const std::exception& e) {
        // Any failure is reported in the journal and a warning box and never reaches the caller;
        // codigo then holds whatever was set before the failure.
        const QString aviso =
            QStringLiteral("Erro ao converter Fabricante. Motivo: ") + QChar(13) + ExceptionMessage(e);
        Ui.Journal().LookupWarning(QStringLiteral("CADFABR"), aviso);
        Ui.ShowMessage(TMsgDlgType::mtWarning, aviso);
    }
    return codigo;
}

QString TConversao::FFamilia(const QString& Familia)
{
    QString codigo;
    try {
        const QString descricao = FirstChars(Familia, 30);
        QAuxiliar->Close();
        QAuxiliar->SQL().SetText(QStringLiteral(
            "  SELECT CODIGO                       FROM FAMILIA                     WHERE DESCRICAO = :DESCRICAO   "));
        QAuxiliar->ParamByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
        QAuxiliar->Open();
        const TField& achado = QAuxiliar->FieldByName(QStringLiteral("CODIGO"));
        if (!achado.IsNull())
            return achado.AsString();
        if (Familia.isEmpty())
            return codigo;

        // Width 2: the first family gets "01".
        codigo = FProximoCodigo(QStringLiteral("SELECT MAX(CODIGO) AS CODIGO   FROM FAMILIA               "),
                                QStringLiteral("CODIGO"), QStringLiteral("FAMILIA"), 2);
        FInsere(QStringLiteral("INSERT INTO FAMILIA (                            CODIGO,  "
                               "DESCRICAO)         VALUES(                                    "
                               ":CODIGO, :DESCRICAO)    "),
                {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}});
        // Journaled before the commit that keeps it: a rollback takes back only what came after.
        Ui.Journal().ReferenceCreated(QStringLiteral("FAMILIA"), codigo, descricao);
        QAuxiliar->SQL().SetText(QStringLiteral("COMMIT"));
        QAuxiliar->ExecSQL();
    } catch (const std::exception& e) {
        const QString aviso = QStringLiteral("Erro ao converter Família. Motivo: ") + QChar(13) + ExceptionMessage(e);
        Ui.Journal().LookupWarning(QStringLiteral("FAMILIA"), aviso);
        Ui.ShowMessage(TMsgDlgType::mtWarning, aviso);
    }
    return codigo;
}

QString TConversao::FRetornaCodClasFis(const QString& ClasFis)
{
    // ncm is the form a classification is stored in: trimmed and cut to 8 characters.
    const QString ncm = FirstChars(TrimText(ClasFis), 8);
    const QString sqlBusca = QStringLiteral("SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM = ?");
    // The first search uses the argument exactly as given.
    auto achado = FBuscaCodigo(sqlBusca, QStringLiteral("CODCLASFIS"), {ClasFis});
    // A classification is stored with its number trimmed and cut to 8
    // characters; look for that too, or the same number would be added again
    // on every call.
    if (!achado && ncm != ClasFis)
        achado = FBuscaCodigo(sqlBusca, QStringLiteral("CODCLASFIS"), {ncm});
    if (achado)
        return *achado;

    const QString codigo = FProximoCodigo(QStringLiteral(" Select Max(CODCLASFIS) as CodClasFis From CLASFISC "),
                                          QStringLiteral("CodClasFis"), QStringLiteral("CLASFISC"), 4);
    // A largest code of 9999 gives "10000", five characters: the message reports 10000 and, as the
    // largest in use, 9999. Unlike most lookups here, failures in this method reach the caller.
    if (codigo.size() > 4)
        throw Exception(QStringLiteral("A classificação fiscal %1 não pôde ser cadastrada: o próximo código seria "
                                       "%2, que não cabe nos quatro caracteres do código de CLASFISC "
                                       "(o maior código em uso é %3).")
                            .arg(ClasFis, codigo, QString::number(codigo.toLongLong() - 1)));
    // NCM and NBM both receive the stored number, and CODNATRECEITA the fixed "999".
    FInsere(QStringLiteral(" Insert Into CLASFISC (CodClasFis, CodigoNCM, CodNBM, CODNATRECEITA     "
                           ")             VALUES   (:CodClasFis, :CodigoNCM, :CodNBM, "
                           ":CODNATRECEITA )"),
            {{QStringLiteral("CodClasFis"), FirstChars(codigo, 4)},
             {QStringLiteral("CodigoNCM"), ncm},
             {QStringLiteral("CodNBM"), ncm},
             {QStringLiteral("CODNATRECEITA"), QStringLiteral("999")}});
    Ui.Journal().ReferenceCreated(QStringLiteral("CLASFISC"), codigo, ncm);
    return codigo;
}

QString TConversao::FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao)
{
    // A code "7" becomes "007" for both the search and the insert.
    const QString codigo = StrZero(CodGrupo, 3);
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(QStringLiteral("SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = :CODGRUPO"));
    QAuxiliar->ParamByName(QStringLiteral("CODGRUPO")).SetAsString(codigo);
    QAuxiliar->Open();
    // Only a missing code is inserted; an existing row keeps its description whatever Descricao
    // says.
    if (QAuxiliar->IsEmpty()) {
        FInsere(QStringLiteral(
                    " INSERT INTO GRUPROD (CODGRUPO, DESCRICAO)          VALUES         (:CODGRUPO, :DESCRICAO)  "),
                {{QStringLiteral("CODGRUPO"), codigo},
                 {QStringLiteral("DESCRICAO"), FirstChars(UpperAscii(Descricao), 30)}});
        Ui.Journal().ReferenceCreated(QStringLiteral("GRUPROD"), codigo, FirstChars(UpperAscii(Descricao), 30));
    }
    // The argument comes back as given, not in its padded form.
    return CodGrupo;
}

QString TConversao::FSubGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& CodSubgrupo,
                                                  const QString& Descricao)
{
    // The subgroup is stored under the last three characters of each code,
    // so it is looked up under that key too: a longer code would otherwise
    // never be found and its second insert would collide with the first.
    const QString grupo = StrZero(LastChars(CodGrupo, 3), 3);
    // For example, codes "0012" and "5" become "012" and "005".
    const QString subgrupo = StrZero(LastChars(CodSubgrupo, 3), 3);
    QAuxiliar->Close();
    QAuxiliar->SQL().SetText(
        QStringLiteral("SELECT DESCRICAO FROM SUBGRUP WHERE CODGRUPO = :CODGRUPO AND CODSUBGRUPO = :CODSUBGRUPO"));
    QAuxiliar->ParamByName(QStringLiteral("CODGRUPO")).SetAsString(grupo);
    QAuxiliar->ParamByName(QStringLiteral("CODSUBGRUPO")).SetAsString(subgrupo);
    QAuxiliar->Open();
    if (QAuxiliar->IsEmpty()) {
        FInsere(QStringLiteral(" INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO)          "
                               "VALUES         (:CODGRUPO, :CODSUBGRUPO, :DESCRICAO) "),
                {{QStringLiteral("CODGRUPO"), grupo},
                 {QStringLiteral("CODSUBGRUPO"), subgrupo},
                 {QStringLiteral("DESCRICAO"), FirstChars(UpperAscii(Descricao), 30)}});
        // The journal names the pair as group/subgroup, e.g. "012/005".
        Ui.Journal().ReferenceCreated(QStringLiteral("SUBGRUP"), grupo + u'/' + subgrupo,
                                      FirstChars(UpperAscii(Descricao), 30));
    }
    // CodSubgrupo comes back as given, not in its shortened, padded form.
    return CodSubgrupo;
}

QString TConversao::FUnidade(const QString& VFUNID)
{
    // Cut to 6 characters, then upper-cased; this text is searched, inserted and returned.
    const QString unidade = UpperAscii(FirstChars(VFUNID, 6));
    try {
        // HasUnit answers from the run's copy; an empty optional means it could not, and the
        // database is asked instead.
        std::optional<bool> existe = Aceleracoes().HasUnit(cnBanco, QAuxiliar->Transaction(), unidade);
        if (!existe) {
            QAuxiliar->Close();
            QAuxiliar->SQL().SetText(kBuscaUnidade);
            QAuxiliar->ParamByName(QStringLiteral("PUNIDADE")).SetAsString(unidade);
            QAuxiliar->Open();
            existe = !QAuxiliar->IsEmpty();
        }
        if (!*existe) {
            try {
                FInsere(kInsereUnidade, {{QStringLiteral("PUNIDADE"), unidade}});
            } catch (...) {
                // After a failed insert the units copy is dropped, so it cannot claim a row the
                // database lacks.
                Aceleracoes().ForgetUnits();
                throw;
            }
            // Recorded in the copy only after success, so the next call for the same unit is
            // answered there.
            Aceleracoes().UnitInserted(unidade);
            Ui.Journal().ReferenceCreated(QStringLiteral("UNIDADES"), unidade, unidade);
        }
    } catch (const std::exception& e) {
        // The box keeps its one sentence; the report also tells why.
        Ui.Journal().LookupWarning(QStringLiteral("UNIDADES"),
                                   QStringLiteral("Erro ao converter Unidade. Motivo: ") + ExceptionMessage(e));
        Ui.ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Erro ao converter Unidade."));
    }
    // The normalised unit is returned even when the lookup or insert failed.
    return unidade;
}
