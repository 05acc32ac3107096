/*
 * Holds a destination reference table in memory so lookups can be answered without querying it
 * again. Carrega reads the table's code and key columns once, after the TMirrorGuard check, and
 * passes each row to Acrescenta. Acrescenta fills the key-to-code maps, tracks the largest numeric
 * code and, for Referida tables, fills the folded-text maps and the bitmap of used numbers. The
 * lookups answer from this state only while the guard is valid; otherwise they return an
 * unanswered result. Inserida records the lookup's own inserts, and any failure calls Esquece,
 * which clears the guard and every map.
 */
#include "base/EspelhoReferencia.h"

#include <algorithm>
#include <vector>

#include "base/TextRules.h"
#include "base/classConversao.h"
#include "db/IBQuery.h"

namespace {

// Digits 0 to 9 only, few enough for the integer the maximum is read as: then
// the database's order of such codes of one length is their numbers' order.
bool SoDigitos(const QString& codigo)
{
    // The 18-digit limit lets ProximoCodigo add one with toLongLong: the largest value, eighteen
    // nines plus one, is 10^18, which fits in a 64-bit integer.
    if (codigo.isEmpty() || codigo.size() > 18)
        return false;
    for (QChar c : codigo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The highest number a code of that many digits holds (widths up to 9).
int Limite(int largura)
{
    // The width is capped at 9, so the largest result is 999999999, which fits in an int. For
    // example, Limite(3) gives 10^3 - 1 = 999.
    int limite = 1;
    for (int i = 0; i < largura && i < 9; ++i)
        limite *= 10;
    return limite - 1;
}

// Each value of a key as compara leaves it.
QStringList CadaValor(const QStringList& valores, QString (*compara)(const QString&))
{
    QStringList chave;
    chave.reserve(valores.size());
    for (const QString& v : valores)
        chave << compara(v);
    return chave;
}

QStringList SemBrancosNoFim(const QStringList& valores)
{
    return CadaValor(valores, TMirrorGuard::WithoutTrailingBlanks);
}

}  // namespace

QString TEspelhoReferencia::SemCaixa(const QString& valor)
{
    return TrimText(valor).toUpper();
}

QStringList TEspelhoReferencia::SemCaixa(const QStringList& valores)
{
    return CadaValor(valores, SemCaixa);
}

QString TEspelhoReferencia::SemAcento(const QString& valor)
{
    return FoldedName(valor);
}

QStringList TEspelhoReferencia::SemAcento(const QStringList& valores)
{
    return CadaValor(valores, SemAcento);
}

bool TEspelhoReferencia::Antes(const TLinha& a, const TLinha& b)
{
    const QString ca = TMirrorGuard::WithoutTrailingBlanks(a.Codigo);
    const QString cb = TMirrorGuard::WithoutTrailingBlanks(b.Codigo);
    if (ca.size() != cb.size())
        return ca.size() < cb.size();
    if (ca != cb)
        return ca < cb;
    // Codes equal once trailing blanks are removed are then ordered by their raw text and then by
    // their values. This gives std::sort a strict order.
    if (a.Codigo != b.Codigo)
        return a.Codigo < b.Codigo;
    return a.Valores < b.Valores;
}

std::optional<int> TEspelhoReferencia::NumeroNaLargura(const QString& codigo, int largura)
{
    const QString c = TMirrorGuard::WithoutTrailingBlanks(codigo);
    // Widths over 9 are refused because FUsados is sized by Limite. For example, "007  " at width
    // 3 becomes "007" and gives 7, while "1234" at width 3 gives nothing.
    if (c.size() > largura || largura > 9 || !SoDigitos(c))
        return std::nullopt;
    return c.toInt();
}

std::optional<QString> TEspelhoReferencia::NumeroDoCodigo(const QString& codigo)
{
    QString c = TMirrorGuard::WithoutTrailingBlanks(codigo);
    if (!SoDigitos(c))
        return std::nullopt;
    return c;
}

bool TEspelhoReferencia::Carrega(TIBDatabase& destino, TIBTransaction* transacao, const TTabelaReferencia& tabela,
                                 const QStringList& tabelasGravadas)
{
    Esquece();
    FLargura = tabela.Codigo.Width;
    FChaves = int(tabela.Chaves.size());
    FReferida = tabela.Referida.has_value() && FLargura <= 9;
    if (FReferida)
        FUsados.assign(size_t(Limite(FLargura)) + 1, false);
    QStringList colunas;
    for (const TDestinationColumn& chave : tabela.Chaves)
        colunas << chave.Name;
    // The guard checks the keys in their order with the code last.
    colunas << tabela.Codigo.Name;

    TIBQuery q(&destino);
    if (transacao)
        q.SetTransaction(transacao);
    if (!FGuarda.Check(q, tabela.Tabela, colunas, tabelasGravadas))
        return false;
    // Moving the code to the front makes field 0 the code and field i + 1 key i, which the loop
    // below relies on.
    colunas.move(colunas.size() - 1, 0);
    q.SQL().SetText(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                    tabela.Tabela);
    q.Open();
    std::vector<std::optional<QString>> chaves(static_cast<size_t>(FChaves));
    for (; !q.Eof(); q.Next()) {
        for (int i = 0; i < FChaves; ++i)
            chaves[size_t(i)] =
                q.Fields(i + 1).IsNull() ? std::nullopt : std::optional<QString>(q.Fields(i + 1).AsString());
        // A NULL code, or more than kMaximo rows, hands the whole table back to the database.
        if (q.Fields(0).IsNull() || !Acrescenta(q.Fields(0).AsString(), chaves)) {
            Esquece();
            return false;
        }
    }
    q.Close();
    FGuarda.Start(q);
    return FGuarda.Valid();
}

bool TEspelhoReferencia::Acrescenta(const QString& codigo, const std::vector<std::optional<QString>>& chaves)
{
    // The count grows before the check, so the row numbered kMaximo + 1 fails.
    if (++FLinhas > kMaximo)
        return false;
    NotaCodigo(codigo);
    // A key column that is NULL matches no search, all of them written as text.
    QStringList chave;
    for (const std::optional<QString>& valor : chaves)
        if (valor)
            chave << TMirrorGuard::WithoutTrailingBlanks(*valor);
    // A key with a NULL value leaves the list short, so that row is never found by key. Its code
    // still counts for ProximoCodigo and FUsados.
    if (chave.size() == FChaves) {
        // On a repeated key the first code stays in FCodigos, but Busca refuses that key through
        // FRepetidas.
        if (FCodigos.contains(chave))
            FRepetidas.insert(chave);
        else
            FCodigos.insert(chave, codigo);
    }
    // When the first key value is present, it is never skipped, so chave.front() is that value.
    if (FChaves > 1 && chaves.front()) {
        if (FPrimeiras.contains(chave.front()))
            FPrimeirasRepetidas.insert(chave.front());
        else
            FPrimeiras.insert(chave.front(), codigo);
    }
    if (FReferida) {
        if (const auto numero = NumeroNaLargura(codigo, FLargura))
            FUsados[size_t(*numero)] = true;
        if (chave.size() == FChaves) {
            const TLinha linha{codigo, chave};
            const QStringList semCaixa = SemCaixa(chave);
            const auto atual = FSemCaixa.find(semCaixa);
            if (atual == FSemCaixa.end())
                FSemCaixa.insert(semCaixa, linha);
            else if (Antes(linha, *atual))
                *atual = linha;
            FSemAcento[SemAcento(chave)].push_back(linha);
        }
    }
    return true;
}

void TEspelhoReferencia::NotaCodigo(const QString& codigo)
{
    const std::optional<QString> numero = NumeroDoCodigo(codigo);
    if (!numero)
        return;
    // Digits of one length compare as their numbers do.
    const int comprimento = int(numero->size());
    // A longer code wins; at equal length the text compares as the number does. For example, "100"
    // beats "099", and "1000" beats "999" by its length.
    if (comprimento > FComprimento || (comprimento == FComprimento && *numero > FMaior)) {
        FComprimento = comprimento;
        FMaior = *numero;
    }
}

bool TEspelhoReferencia::Cabe(const QStringList& valores) const
{
    // The guard's Holds decides whether each value fits its key column; an answer is given only
    // when every value fits.
    if (valores.size() != FChaves)
        return false;
    for (int i = 0; i < FChaves; ++i)
        if (!FGuarda.Holds(i, valores.at(i)))
            return false;
    return true;
}

TEspelhoReferencia::TResposta TEspelhoReferencia::Busca(const QStringList& valores)
{
    if (!FGuarda.Valid() || !Cabe(valores))
        return {};
    // Trailing blanks are removed to match how Acrescenta stored the keys.
    const QStringList chave = SemBrancosNoFim(valores);
    if (FRepetidas.contains(chave))
        return {};
    const auto achado = FCodigos.constFind(chave);
    return {true, achado == FCodigos.cend() ? std::nullopt : std::optional<QString>(*achado)};
}

TEspelhoReferencia::TResposta TEspelhoReferencia::BuscaPrimeiraChave(const QString& valor)
{
    // With one key the full-key map already answers; FPrimeiras is filled only for tables of
    // several keys.
    if (FChaves == 1)
        return Busca({valor});
    if (!FGuarda.Valid() || FChaves < 1 || !FGuarda.Holds(0, valor))
        return {};
    const QString chave = TMirrorGuard::WithoutTrailingBlanks(valor);
    if (FPrimeirasRepetidas.contains(chave))
        return {};
    const auto achado = FPrimeiras.constFind(chave);
    return {true, achado == FPrimeiras.cend() ? std::nullopt : std::optional<QString>(*achado)};
}

std::optional<QString> TEspelhoReferencia::ProximoCodigo()
{
    if (!FGuarda.Valid())
        return std::nullopt;
    if (FComprimento < 0)
        return TConversao::StrZero(QStringLiteral("1"), FLargura);
    // For example, FMaior "0999" gives 999 + 1 = 1000, padded to FLargura.
    return TConversao::StrZero(QString::number(FMaior.toLongLong() + 1), FLargura);
}

TEspelhoReferencia::TRespostaParecidas TEspelhoReferencia::BuscaParecidas(const QStringList& valores)
{
    if (!FReferida || !FGuarda.Valid() || valores.size() != FChaves)
        return {};
    TRespostaParecidas resposta{true, {}};
    if (const auto achada = FSemCaixa.constFind(SemCaixa(valores)); achada != FSemCaixa.cend())
        resposta.Linhas.SemCaixa = *achada;
    if (const auto achadas = FSemAcento.constFind(SemAcento(valores)); achadas != FSemAcento.cend()) {
        resposta.Linhas.SemAcento = *achadas;
        // Rows were appended in read order, so sorting by Antes puts them in the order the header
        // promises.
        std::sort(resposta.Linhas.SemAcento.begin(), resposta.Linhas.SemAcento.end(), Antes);
    }
    return resposta;
}

TEspelhoReferencia::TResposta TEspelhoReferencia::MenorCodigoLivre()
{
    if (!FReferida || !FGuarda.Valid())
        return {};
    // FLivre only moves forward because numbers are marked used but never released, so each call
    // resumes where the last one stopped. Starting at 1 means 0 is never offered.
    while (size_t(FLivre) < FUsados.size() && FUsados[size_t(FLivre)])
        ++FLivre;
    if (size_t(FLivre) >= FUsados.size())
        return {true, std::nullopt};
    return {true, TConversao::StrZero(QString::number(FLivre), FLargura)};
}

void TEspelhoReferencia::Inserida(const QString& codigo, const QStringList& valores)
{
    // The insert must be counted by the guard and fit its columns; otherwise the mirror can no
    // longer match the table and is dropped.
    if (!FGuarda.Written(1) || !Cabe(valores)) {
        Esquece();
        return;
    }
    // Inserted values are never NULL, so each becomes a present key value, as a read row would.
    if (!Acrescenta(codigo, std::vector<std::optional<QString>>(valores.begin(), valores.end())))
        Esquece();
}

void TEspelhoReferencia::Esquece()
{
    FGuarda.Forget();
    FCodigos.clear();
    FRepetidas.clear();
    FPrimeiras.clear();
    FPrimeirasRepetidas.clear();
    FLinhas = 0;
    FComprimento = -1;
    FMaior.clear();
    FReferida = false;
    FSemCaixa.clear();
    FSemAcento.clear();
    FUsados.clear();
    // Reset to the starting values that the scan and ProximoCodigo expect before the next Carrega.
    FLivre = 1;
}
