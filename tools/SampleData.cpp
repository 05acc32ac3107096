/*
 * Builds a sample source database of a shop's old tables, filled with deliberately inconsistent
 * but reproducible data, and a destination database holding only a few reference rows.
 * CreateSample checks the folder and any existing files, then Fill creates both schemas. On the
 * source it inserts groups, suppliers, clients and products through one reused query in a single
 * transaction. It then seeds the destination and optionally turns on forced writes. Each row draws
 * from its own Rng, seeded by a table number and the row index, so a given scale always yields the
 * same rows. Products name groups and suppliers by regenerating their values from the same seeds,
 * not by reading them back.
 */
#include "tools/SampleData.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "db/DatabaseError.h"
#include "db/FormatSettings.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "schema/Schema.h"

namespace SampleData {

namespace {

// --- Deterministic randomness --------------------------------------------------

// SplitMix64: the same numbers on every machine and compiler, and one stream
// per row, so a row's data does not depend on how many rows came before it.
class Rng {
public:
    // The seed mixes a table number with row + 1. The callers use tables 2 (supplier names), 20
    // (the rest of a supplier row), 10 (clients) and 30 (products). Keeping 2 apart from 20 lets
    // FillProducts rebuild a supplier's names without replaying the whole supplier row.
    Rng(uint64_t table, uint64_t row) : FState(table * 0x9E3779B97F4A7C15ull ^ (row + 1) * 0xBF58476D1CE4E5B9ull) {}
    // One SplitMix64 step: advance the state by a fixed increment, then scramble a copy with two
    // xor-shift-multiply rounds and a final xor-shift.
    uint64_t Next()
    {
        uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns a value in [0, n) by modulo, and 0 when n is zero or negative. For example,
    // Below(10) yields one decimal digit.
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
    // Both bounds are inclusive. Between(1, 12) calls Below(12) and so yields 1 through 12.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // True for p of every 100 possible draws. Percent(0) is never true and Percent(100) always is.
    bool Percent(int p) { return Below(100) < p; }
    // The array length is deduced from the type, so this accepts only built-in arrays such as the
    // reference tables below, not pointers.
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Below(int(N))];
    }

private:
    uint64_t FState;
};

// The reference tables are UTF-8 literals with accents, so every one passes through here before
// use.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Each digit is an independent draw, so the result may start with zero. For example, n = 4 can
// give "0371".
QString Digits(Rng& r, int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + r.Below(10));
    return s;
}

// Pads with zeros to width but never truncates. Pad(7, 3) gives "007", and Pad(1234, 3) stays
// "1234".
QString Pad(long long value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Decomposes to NFD and drops the non-spacing marks, so "Conceição" becomes "Conceicao" and
// "Ângela" becomes "Angela".
QString WithoutAccents(const QString& s)
{
    QString out;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// --- Reference data --------------------------------------------------------------

const char* const kPrimeirosM[] = {"João",   "José",    "Antônio", "Francisco", "Luís",    "Sebastião", "Márcio",
                                   "Fábio",  "Cláudio", "Marcos",  "Paulo",     "André",   "Raimundo",  "Benedito",
                                   "Otávio", "Joaquim", "Tomás",   "Vinícius",  "Caetano", "Conrado"};
// Chosen instead of the male list whenever NomePessoa rolls feminino.
const char* const kPrimeirosF[] = {"Maria",    "Ana",     "Conceição", "Márcia", "Luíza",     "Ângela", "Inês",
                                   "Patrícia", "Cecília", "Letícia",   "Fátima", "Aparecida", "Lúcia",  "Sônia",
                                   "Vitória",  "Mônica",  "Flávia",    "Glória", "Helena",    "Jéssica"};
// Several surnames carry particles or apostrophes. These reach names, fantasy names and e-mails;
// Email strips the apostrophes.
const char* const kSobrenomes[] = {"da Silva", "dos Santos", "Oliveira", "Souza",     "Pereira",    "Gonçalves",
                                   "Araújo",   "Magalhães",  "Simões",   "D'Ávila",   "D'Almeida",  "da Conceição",
                                   "Brandão",  "Figueirêdo", "Assunção", "Guimarães", "Nogueira",   "Sant'Anna",
                                   "Lopes",    "Ribeiro",    "Carvalho", "Câmara",    "Falcão",     "Mourão",
                                   "Estêvão",  "Rocha",      "Peixoto",  "Bragança",  "D'Oliveira", "Anhaia"};
const char* const kRamos[] = {
    "Comercial",  "Distribuidora",           "Atacadão",    "Mercearia",  "Padaria",      "Farmácia",
    "Auto Peças", "Materiais de Construção", "Papelaria",   "Açougue",    "Supermercado", "Lanchonete",
    "Indústria",  "Transportadora",          "Importadora", "Laticínios", "Frigorífico",  "Casa"};
const char* const kFantasias[] = {
    "Bom Preço",   "Estrela",   "Central", "Popular",    "São Jorge",     "Nossa Senhora Aparecida",
    "Dois Irmãos", "Progresso", "Avenida", "Pão Quente", "da Praça",      "Real",
    "Ponto Certo", "Boa Vista", "Paraíso", "D'Ouro",     "Irmãos Araújo", "Três Marias"};
// The last entry is empty, so one company name in nine has no legal suffix.
const char* const kSufixos[] = {" Ltda", " Ltda.", " ME", " EPP", " S.A.", " Eireli", " & Cia", " & Filhos Ltda", ""};

// Holds pointers to string literals only, converted with U when a row uses them.
struct City {
    const char* Name;
    const char* Uf;
};
// The shop's own city and its neighbours first: most clients live there.
const City kCidades[] = {
    {"Pouso Alegre", "MG"},   {"Santa Rita do Sapucaí", "MG"},
    {"Borda da Mata", "MG"},  {"Cambuí", "MG"},
    {"São Paulo", "SP"},      {"Campinas", "SP"},
    {"Ribeirão Preto", "SP"}, {"São José dos Campos", "SP"},
    {"Santos", "SP"},         {"Rio de Janeiro", "RJ"},
    {"Niterói", "RJ"},        {"Belo Horizonte", "MG"},
    {"Uberlândia", "MG"},     {"Juiz de Fora", "MG"},
    {"Curitiba", "PR"},       {"Londrina", "PR"},
    {"Maringá", "PR"},        {"Florianópolis", "SC"},
    {"Joinville", "SC"},      {"Chapecó", "SC"},
    {"Porto Alegre", "RS"},   {"Caxias do Sul", "RS"},
    {"Goiânia", "GO"},        {"Brasília", "DF"},
    {"Salvador", "BA"},       {"Feira de Santana", "BA"},
    {"Recife", "PE"},         {"Fortaleza", "CE"},
    {"Belém", "PA"},          {"Manaus", "AM"},
    {"São Luís", "MA"},       {"Teresina", "PI"},
    {"Natal", "RN"},          {"João Pessoa", "PB"},
    {"Maceió", "AL"},         {"Aracaju", "SE"},
    {"Cuiabá", "MT"},         {"Campo Grande", "MS"},
    {"Vitória", "ES"},        {"Palmas", "TO"},
    {"Porto Velho", "RO"},    {"Macapá", "AP"},
    {"Boa Vista", "RR"},      {"Rio Branco", "AC"},
    {"Guarulhos", "SP"},      {"Osasco", "SP"},
    {"Santo André", "SP"},    {"Itajaí", "SC"},
};
// Together with kCidadeFim and kUfs, this forms invented cities by mixed-radix index: 15 × 12 × 27
// = 4860 possible name and state pairs.
const char* const kCidadeInicio[] = {"Santa Rita", "São José",      "Nova Esperança", "Porto",    "Vila Nova",
                                     "Campo Belo", "Monte Alto",    "Barra",          "Ribeirão", "Lagoa",
                                     "Bom Jesus",  "Santo Antônio", "Três Rios",      "Águas",    "Conceição"};
const char* const kCidadeFim[] = {"do Sul", "dos Campos", "da Serra",   "do Norte", "Verde",    "Alegre",
                                  "Bonito", "Grande",     "das Flores", "do Oeste", "de Minas", "do Ribeira"};
// All 27 state codes, used only for invented cities.
const char* const kUfs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
const char* const kLogradouros[] = {"Rua", "R.", "Av.", "Avenida", "Travessa", "Alameda", "Praça", "Rodovia"};
const char* const kRuas[] = {"XV de Novembro",   "Sete de Setembro",     "Dom Pedro II",
                             "Tiradentes",       "Marechal Deodoro",     "Getúlio Vargas",
                             "São João",         "Barão do Rio Branco",  "das Acácias",
                             "dos Andradas",     "Santo Antônio",        "Pe. Anchieta",
                             "Duque de Caxias",  "Rui Barbosa",          "José Bonifácio",
                             "Joana D'Arc",      "Coronel Otávio Meyer", "Comendador José Garcia",
                             "Silvestre Ferraz", "Adolfo Olinto"};
const char* const kBairros[] = {"Centro",          "Jardim América",
                                "Vila Mariana",    "Boa Vista",
                                "São Cristóvão",   "Jardim Paulista",
                                "Santa Efigênia",  "Parque Industrial",
                                "Vila Operária",   "Alto da Glória",
                                "Jardim São Luís", "Bela Vista",
                                "Cidade Nova",     "Conjunto Habitacional José D'Ávila",
                                "São Geraldo",     "Fátima"};
// Used for the part after '@', once per address.
const char* const kDominios[] = {"gmail.com",  "hotmail.com",  "yahoo.com.br", "uol.com.br",
                                 "bol.com.br", "terra.com.br", "outlook.com"};
// The same marital status appears in several spellings and letter cases, with no canonical form.
const char* const kEstadoCivil[] = {"Solteiro",   "Solteira", "Casado(a)", "CASADA",        "casado",
                                    "Divorciado", "Viúvo",    "Viúva",     "União Estável", "Separada"};

// Group descriptions; a shop's groups, some written carelessly.
const char* const kGrupos[] = {"Bebidas",
                               "Frios e Laticínios",
                               "Hortifrúti",
                               "Padaria",
                               "Açougue",
                               "Limpeza",
                               "Higiene Pessoal",
                               "Ferragens",
                               "Material Elétrico",
                               "Papelaria",
                               "Brinquedos",
                               "Utilidades Domésticas",
                               "Pet Shop",
                               "Cosméticos",
                               "Bazar",
                               "Ferramentas",
                               "Tintas e Vernizes",
                               "Hidráulica",
                               "Jardinagem",
                               "Calçados",
                               "Confecções",
                               "Cama, Mesa e Banho",
                               "Eletrônicos",
                               "Informática",
                               "Telefonia",
                               "Autopeças",
                               "Mercearia",
                               "Doces e Chocolates",
                               "Cereais e Grãos",
                               "Congelados",
                               "Vinhos e Destilados",
                               "Perfumaria",
                               "Embalagens",
                               "Descartáveis",
                               "Artigos p/ Festa",
                               "Pães D'Água",
                               "Utensílios para cozinha industrial e bares"};
// Groups that products name but the group table does not hold.
const char* const kGruposNovos[] = {"Lançamentos", "Promoção de Verão", "Sem Grupo"};

// Price is the base for the sale price; Unit is both the default UNIDADE and what decides whole or
// fractional minimum stock.
struct Item {
    const char* Name;
    const char* Unit;
    double Price;
};
// Drawn once per product; its name may gain a brand and a change of letter case.
const Item kItens[] = {
    {"Arroz Tipo 1 5kg", "PCT", 24.90},
    {"Feijão Carioca 1kg", "PCT", 8.49},
    {"Açúcar Refinado 1kg", "PCT", 4.99},
    {"Café Torrado e Moído 500g", "PCT", 15.90},
    {"Óleo de Soja 900ml", "UN", 7.29},
    {"Biscoito Maria 200g", "PCT", 3.59},
    {"Leite Integral 1L", "LT", 4.79},
    {"Queijo Minas Frescal", "KG", 39.90},
    {"Presunto Fatiado", "KG", 32.50},
    {"Pão Francês", "KG", 14.90},
    {"Refrigerante Guaraná 2L", "UN", 8.99},
    {"Água Mineral s/ Gás 500ml", "UN", 1.99},
    {"Cerveja Lata 350ml", "UN", 3.49},
    {"Vinho Tinto Seco 750ml", "GF", 42.00},
    {"Detergente Líquido 500ml", "UN", 2.39},
    {"Sabão em Pó 1kg", "CX", 13.90},
    {"Desinfetante Lavanda 2L", "UN", 9.90},
    {"Papel Higiênico c/ 12", "FD", 19.90},
    {"Creme Dental 90g", "UN", 4.50},
    {"Sabonete Erva-Doce 90g", "UN", 2.19},
    {"Parafuso Sextavado 1/4\" x 2\"", "UN", 0.45},
    {"Prego 17x21 c/ Cabeça", "KG", 18.00},
    {"Fio Flexível 2,5mm", "M", 2.80},
    {"Tomada 2P+T 10A", "UN", 9.50},
    {"Lâmpada LED 9W", "UN", 11.90},
    {"Caderno Universitário 10 Matérias", "UN", 24.90},
    {"Caneta Esferográfica Azul", "UN", 1.80},
    {"Lápis Preto Nº 2", "UN", 0.90},
    {"Carrinho de Fricção", "UN", 29.90},
    {"Jogo de Panelas Antiaderente", "CJ", 189.00},
    {"Ração p/ Cães Adultos 15kg", "SC", 139.90},
    {"Shampoo Anticaspa 200ml", "UN", 16.90},
    {"Martelo de Unha 27mm", "UN", 34.90},
    {"Tinta Acrílica Branco Neve 18L", "LT", 289.00},
    {"Registro de Gaveta 3/4\"", "UN", 47.50},
    {"Mangueira de Jardim 20m", "RL", 59.90},
    {"Chinelo de Borracha", "PAR", 19.90},
    {"Camiseta Algodão", "UN", 29.90},
    {"Toalha de Banho", "UN", 34.90},
    {"Fone de Ouvido", "UN", 39.90},
    {"Cabo USB-C 1m", "UN", 19.90},
    {"Óleo Lubrificante 1L", "LT", 32.00},
    {"Chocolate ao Leite 90g", "UN", 6.49},
    {"Feijão Preto 1kg", "PCT", 8.99},
    {"Pizza Congelada Calabresa", "UN", 21.90},
    {"Cachaça Artesanal 700ml", "GF", 38.00},
    {"Copo Descartável 200ml c/ 100", "PCT", 5.90},
    {"Balão Nº 9 c/ 50", "PCT", 9.90},
    {"Pão de Queijo Congelado 1kg", "PCT", 22.90},
    {"Banana Prata", "KG", 5.99},
    {"Tomate Italiano", "KG", 7.99},
    {"Carne Moída de 1ª", "KG", 36.90},
    {"Linguiça Toscana", "KG", 24.90},
    {"Perfume Feminino 100ml", "UN", 149.00},
};
// The brand is drawn for every product, whether or not the description shows it.
const char* const kMarcas[] = {"Tio João",     "Camil",         "Nestlé",     "Sadia",   "Perdigão",
                               "Ypê",          "Omo",           "Tramontina", "Vonder",  "Tigre",
                               "Pial",         "Faber-Castell", "Bic",        "D'Ajuda", "Coração D'Ouro",
                               "Santa Amália", "Três Corações", "Pilão",      "Qualy",   "Italac",
                               "Estrela",      "Gerdau"};
// Unit spellings the destination's UNIDADES rows do not hold as written, including padding and
// pack sizes.
const char* const kUnidadesVariantes[] = {"un",        "Un",      "UND",     "UNID",   "UNIDADE", "kg",
                                          "Kg",        "Pç",      "PC",      "CX.",    " UN ",    "pacote10",
                                          "Pct c/ 10", "CAIXA12", "cx c/12", "unidade"};

// --- Documents -----------------------------------------------------------------

QString CheckDigits(const QString& base, const int* weights1, const int* weights2)
{
    // Weighted sum mod 11; a remainder below 2 gives 0, otherwise 11 minus the remainder. For CPF
    // base 111444777 with weights 10..2, the sum is 162 and 162 % 11 is 8, so the digit is 3. The
    // second pass over 1114447773 with weights 11..2 sums to 204, giving remainder 6 and digit 5.
    auto digit = [](const QString& s, const int* w) {
        int sum = 0;
        for (int i = 0; i < s.size(); ++i)
            sum += (s.at(i).unicode() - u'0') * w[i];
        const int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    };
    QString s = base;
    // The second digit is computed over the base plus the first digit, which is why weights2 has
    // one more entry than weights1.
    s += QChar(u'0' + digit(s, weights1));
    s += QChar(u'0' + digit(s, weights2));
    return s;
}

// Nine random digits plus two check digits make eleven, for example 11144477735.
QString Cpf(Rng& r)
{
    static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return CheckDigits(Digits(r, 9), w1, w2);
}

// An eight-digit root and a branch of 0001 to 0003 make twelve characters, and the two check
// digits bring it to fourteen.
QString Cnpj(Rng& r)
{
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const QString raiz = Digits(r, 8);
    const QString filial = QStringLiteral("000") + QChar(u'1' + r.Below(3));
    return CheckDigits(raiz + filial, w1, w2);
}

// Groups of random digits joined by the separators, e.g. {2,3,3,1} and ".", ".", "-".
QString DigitGroups(Rng& r, std::initializer_list<int> sizes, const QString& seps)
{
    // Separator k − 1 is used, clamped to the last character of seps. So "." with four groups puts
    // a dot in every gap, and {2,3,3,1} with "..-" gives a shape like "12.345.678-9".
    QString out;
    int k = 0;
    for (int n : sizes) {
        if (k > 0)
            out += seps.at(std::min<qsizetype>(k - 1, seps.size() - 1));
        out += Digits(r, n);
        ++k;
    }
    return out;
}

// A manufacturer's reference such as "K-4471/2".
QString Referencia(Rng& r)
{
    // One capital letter, a dash, four digits, a slash and one digit.
    const QChar serie(u'A' + r.Below(26));
    return serie + u'-' + DigitGroups(r, {4, 1}, QStringLiteral("/"));
}

// Expects eleven digits. 11144477735 becomes 111.444.777-35.
QString MaskCpf(const QString& d)
{
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// Expects fourteen characters and gives the shape NN.NNN.NNN/NNNN-NN. Letters pass through
// unchanged.
QString MaskCnpj(const QString& d)
{
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

// Depends on n only, never on the row's Rng, so a product's bar code follows from its row number.
// For n = 1, 48271 + 3141593 = 3189864, padded to "003189864" behind "789".
QString Ean13(long long n)
{
    // 48271 is prime to 10, so distinct numbers keep distinct codes.
    const QString base = QStringLiteral("789") + Pad((n * 48271LL + 3141593LL) % 1000000000LL, 9);
    // Digits are weighted 1, 3, 1, 3 … from the left, and the check digit brings the sum up to a
    // multiple of ten. For "789003189864" the sum is 125, so the digit is 5.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (base.at(i).unicode() - u'0') * (i % 2 ? 3 : 1);
    return base + QChar(u'0' + (10 - sum % 10) % 10);
}

// --- Shapes the old system let through --------------------------------------------

QString Telefone(Rng& r, const QString& ddd)
{
    // All three digit runs are drawn before the shape is chosen. Landlines are "3" plus the last
    // three drawn digits plus four more; mobiles are "9" plus four digits. Shape 7 and the default
    // draw extra digits, which shifts every later field of that row.
    const QString p = Digits(r, 4), s = Digits(r, 4);
    const QString cel = QStringLiteral("9") + Digits(r, 4);
    switch (r.Below(11)) {
    case 0: return QStringLiteral("(%1) 3%2-%3").arg(ddd, p.mid(1), s);
    case 1: return QStringLiteral("(%1)%2-%3").arg(ddd, cel, s);
    case 2: return QStringLiteral("%1 3%2-%3").arg(ddd, p.mid(1), s);
    case 3: return QStringLiteral("3%1-%2").arg(p.mid(1), s);
    case 4: return QStringLiteral("0%1 3%2 %3").arg(ddd, p.mid(1), s);
    case 5: return QStringLiteral("%1%2%3").arg(ddd, cel, s);
    case 6: return QStringLiteral("+55 (%1) %2-%3").arg(ddd, cel, s);
    case 7: return QStringLiteral("3%1-%2 / %3-%4").arg(p.mid(1), s, cel, Digits(r, 4));
    case 8: return QStringLiteral("%1.%2").arg(cel, s);
    case 9: return QStringLiteral("(0xx%1) 3%2-%3").arg(ddd, p.mid(1), s);
    default: return QStringLiteral("3%1%2 ramal %3").arg(p.mid(1), s, Digits(r, 2));
    }
}

// Cases 0 and 1 both give the usual 12345-678, so a third of the values have that shape. The
// default adds two leading spaces.
QString Cep(Rng& r)
{
    const QString d = Digits(r, 8);
    switch (r.Below(6)) {
    case 0:
    case 1: return d.left(5) + u'-' + d.mid(5);
    case 2: return d;
    case 3: return d.left(2) + u'.' + d.mid(2, 3) + u'-' + d.mid(5);
    case 4: return d.left(5) + QStringLiteral(" - ") + d.mid(5);
    default: return QStringLiteral("  ") + d.left(5) + u'-' + d.mid(5);
    }
}

// A date of birth typed into a text field over the years, in the shapes the
// destination can read once the conversion has put points between its parts.
// (One it cannot read, such as 31/02/1980, stops the whole client conversion.)
QString DataTexto(Rng& r)
{
    // The day is capped at 28, so every day and month pair exists in every year. Six of the ten
    // shapes are dd/mm/yyyy. Shape 3 leaves day and month unpadded and keeps two year digits, for
    // example 5/3/87.
    const int y = r.Between(1935, 2006), m = r.Between(1, 12), d = r.Between(1, 28);
    switch (r.Below(10)) {
    case 0: return QStringLiteral("%1-%2-%3").arg(Pad(d, 2), Pad(m, 2)).arg(y);
    case 1: return QStringLiteral("%1.%2.%3").arg(Pad(d, 2), Pad(m, 2)).arg(y);
    case 2: return QStringLiteral("%1-%2-%3").arg(y).arg(Pad(m, 2), Pad(d, 2));
    case 3: return QStringLiteral("%1/%2/%3").arg(d).arg(m).arg(Pad(y % 100, 2));
    default: return QStringLiteral("%1/%2/%3").arg(Pad(d, 2), Pad(m, 2)).arg(y);
    }
}

// The local part is built from the name without accents, lower-cased, with apostrophes dropped.
// All spaces become the same single choice of '.' or '_', and at most 30 characters are kept.
// "Sant'Anna Lopes" can give "santanna.lopes". An empty name falls back to "contato".
QString Email(Rng& r, const QString& nome)
{
    QString local = WithoutAccents(nome).toLower();
    local.remove(u'\'');
    local.replace(u' ', r.Percent(50) ? u'.' : u'_');
    if (local.isEmpty())
        local = QStringLiteral("contato");
    QString e = local.left(30) + u'@' + U(r.Pick(kDominios));
    // 8% of addresses are wholly upper-cased, and 4% gain a second address after "; ", drawn after
    // the case change and so never upper-cased.
    if (r.Percent(8))
        e = e.toUpper();
    if (r.Percent(4))
        e += QStringLiteral("; ") + QStringLiteral("financeiro@") + U(r.Pick(kDominios));
    return e;
}

// Reports the chosen gender through feminino. 40% get a second first name from the same list and
// 60% a second surname.
QString NomePessoa(Rng& r, bool& feminino)
{
    feminino = r.Percent(50);
    QString nome = U(feminino ? r.Pick(kPrimeirosF) : r.Pick(kPrimeirosM));
    if (r.Percent(40))
        nome += u' ' + U(feminino ? r.Pick(kPrimeirosF) : r.Pick(kPrimeirosM));
    nome += u' ' + U(r.Pick(kSobrenomes));
    if (r.Percent(60))
        nome += u' ' + U(r.Pick(kSobrenomes));
    return nome;
}

// Always a line of business and a fantasy name, 30% with a surname, then a suffix that can be
// empty, for example "Padaria Estrela Ltda".
QString NomeEmpresa(Rng& r)
{
    QString nome = U(r.Pick(kRamos));
    nome += u' ' + U(r.Pick(kFantasias));
    if (r.Percent(30))
        nome += u' ' + U(r.Pick(kSobrenomes));
    return nome + U(r.Pick(kSufixos));
}

// Cases 4 and 5 both give ", N", so a plain number after a comma is the most common form.
QString Endereco(Rng& r)
{
    QString e = U(r.Pick(kLogradouros));
    e += u' ' + U(r.Pick(kRuas));
    switch (r.Below(6)) {
    case 0: return e + QStringLiteral(", s/n");
    case 1: return e + QStringLiteral(", nº %1").arg(r.Between(1, 3000));
    case 2: return e + QStringLiteral(", %1 - apto %2").arg(r.Between(1, 3000)).arg(r.Between(11, 204));
    case 3: return e + QStringLiteral(" %1").arg(r.Between(1, 3000));
    default: return e + QStringLiteral(", %1").arg(r.Between(1, 3000));
    }
}

// A city as the old system kept it: the same city in several spellings, and
// now and then one nobody wrote before.
City CidadeDaLinha(Rng& r, int scale, QString& nome, QString& uf)
{
    // 55% of rows pick one of the first four cities, 30% any listed city (these four included),
    // and 15% an invented one. Invented names come from the first 10 + 20 × scale combinations,
    // capped at 4860, so scale 1 reuses 30 names. Index k = 17 gives start 2, end (17/15) % 12 = 1
    // and state 0, that is "Nova Esperança dos Campos", AC. Invented cities return an empty City
    // and skip the spelling variants. The callers use only nome and uf.
    const int roll = r.Below(100);
    City c;
    if (roll < 55)
        c = kCidades[r.Below(4)];
    else if (roll < 85)
        c = r.Pick(kCidades);
    else {
        const int combos = int(std::size(kCidadeInicio) * std::size(kCidadeFim) * std::size(kUfs));
        const int k = r.Below(std::min(combos, 10 + 20 * scale));
        nome = U(kCidadeInicio[k % std::size(kCidadeInicio)]) + u' ' +
               U(kCidadeFim[(k / std::size(kCidadeInicio)) % std::size(kCidadeFim)]);
        uf = U(kUfs[(k / (std::size(kCidadeInicio) * std::size(kCidadeFim))) % std::size(kUfs)]);
        return {};
    }
    nome = U(c.Name);
    uf = U(c.Uf);
    // Six of the eight cases alter the spelling. Case 3 adds trailing spaces and case 4
    // lower-cases the state instead of the name.
    switch (r.Below(8)) {
    case 0: nome = nome.toUpper(); break;
    case 1: nome = WithoutAccents(nome).toUpper(); break;
    case 2: nome = nome.toLower(); break;
    case 3: nome += QStringLiteral("  "); break;
    case 4: uf = uf.toLower(); break;
    case 5: nome = WithoutAccents(nome); break;
    default: break;
    }
    return c;
}

// The lookup upper-cases the state, so "mg" still gives 35. Any unlisted, invented or empty state
// gives 61.
QString Ddd(const QString& uf)
{
    static const QHash<QString, QString> ddd = {
        {QStringLiteral("SP"), QStringLiteral("11")}, {QStringLiteral("RJ"), QStringLiteral("21")},
        {QStringLiteral("MG"), QStringLiteral("35")}, {QStringLiteral("PR"), QStringLiteral("41")},
        {QStringLiteral("SC"), QStringLiteral("47")}, {QStringLiteral("RS"), QStringLiteral("51")},
        {QStringLiteral("BA"), QStringLiteral("71")}, {QStringLiteral("PE"), QStringLiteral("81")}};
    return ddd.value(uf.toUpper(), QStringLiteral("61"));
}

// --- Writing ---------------------------------------------------------------------

// Binds one parameter: a QString, or nothing for NULL.
void Set(TIBQuery& q, const char* name, const QString& value, bool isNull = false)
{
    // When isNull is set, value is ignored and the parameter is cleared. Otherwise even an empty
    // QString goes through SetAsString.
    TParam& p = q.ParamByName(QLatin1String(name));
    if (isNull)
        p.Clear();
    else
        p.SetAsString(value);
}

// A text that is sometimes NULL, sometimes blank, otherwise the value.
void SetMaybe(TIBQuery& q, const char* name, Rng& r, const QString& value, int nullPercent, int blankPercent)
{
    // One roll decides: below nullPercent gives NULL, below nullPercent + blankPercent gives a
    // blank, and anything else gives the value. With 10 and 5, rolls 0–9 are NULL, 11 and 13
    // empty, 10, 12 and 14 three spaces, and 15–99 the value. The value is computed before the
    // call, so its draws are consumed whichever branch wins.
    const int roll = r.Below(100);
    if (roll < nullPercent)
        Set(q, name, QString(), true);
    else if (roll < nullPercent + blankPercent)
        Set(q, name, roll % 2 ? QString() : QStringLiteral("   "));
    else
        Set(q, name, value);
}

// Rounds half away from zero at the given number of decimals. 1500.5 at 2 stays 1500.50, and
// 13.69548 at 4 becomes 13.6955.
void SetMoney(TIBQuery& q, const char* name, double value, int decimals)
{
    const double f = std::pow(10.0, decimals);
    q.ParamByName(QLatin1String(name)).SetAsFloat(std::round(value * f) / f);
}

// Examples: 1 becomes "0001", 3 becomes "003", and 2, 4 and 5 stay "2", "4" and "5".
QString GroupCode(int i)
{
    // The same code typed in a few ways; all keep their last three characters distinct.
    switch (i % 5) {
    case 1: return Pad(i, 4);
    case 3: return Pad(i, 3);
    default: return QString::number(i);
    }
}

// Cycles through the 37 descriptions, numbering each pass after the first. Group 37 is the last
// plain one, 38 is "Bebidas 2" and 75 is "Bebidas 3".
QString GroupDescription(int i)
{
    const int n = int(std::size(kGrupos));
    QString d = U(kGrupos[(i - 1) % n]);
    if (i > n)
        d += QStringLiteral(" %1").arg((i - 1) / n + 1);
    return d;
}

// Uses no Rng: each group's code and description follow from i alone. That lets products rebuild
// descriptions with GroupDescription.
void FillGroups(TIBQuery& q, int count)
{
    q.SQL().SetText(QStringLiteral("INSERT INTO GRUPO_PRODUTOS (CODIGO, DESCRICAO) VALUES (:CODIGO, :DESCRICAO)"));
    for (int i = 1; i <= count; ++i) {
        Set(q, "CODIGO", GroupCode(i));
        switch (i % 20) {
        case 6: Set(q, "DESCRICAO", QStringLiteral("    ")); break;
        case 13: Set(q, "DESCRICAO", QString(), true); break;
        case 17: Set(q, "DESCRICAO", QStringLiteral("  ") + GroupDescription(i).toUpper() + QStringLiteral(" ")); break;
        default: Set(q, "DESCRICAO", GroupDescription(i)); break;
        }
        q.ExecSQL();
    }
}

// The two names FillProducts may write in place of a supplier code.
struct Supplier {
    QString Nome;
    QString Fantasia;
};

// Seeded on table 2 with only these two draws. FillProducts can therefore regenerate a supplier's
// names without knowing how its row was filled. The stored NOME can still differ, because
// FillSuppliers blanks some names and upper-cases others.
Supplier SupplierOf(int i)
{
    Rng r(2, uint64_t(i));
    return {NomeEmpresa(r), U(r.Pick(kFantasias))};
}

// A CNPJ of the kind issued since July 2026: letters among its first twelve
// characters; the check digits weigh each character by its code minus 48.
QString CnpjAlfanumerico(Rng& r)
{
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    QString raiz;
    for (int k = 0; k < 8; ++k)
        raiz += r.Percent(40) ? QChar(u'A' + r.Below(26)) : QChar(u'0' + r.Below(10));
    return CheckDigits(raiz + QStringLiteral("0001"), w1, w2);
}

// Notes as the old system's memo field kept them: several lines, accents,
// apostrophes, now and then more than the destination's hundred characters.
QString NotasFornecedor(Rng& r)
{
    // Case 2 gives 7, 14 or 28 days as 7 shifted left by 0, 1 or 2. Case 0 gives a minimum order
    // of 100 to 900.
    switch (r.Below(4)) {
    case 0:
        return QStringLiteral("Pedido mínimo R$ %1,00.\r\nEntrega às terças; falar c/ o Sr. D'Ávila.")
            .arg(r.Between(100, 900));
    case 1:
        return U(
            "Não aceita devolução após 30 dias; boletos só com a D. Conceição.\r\n"
            "Cobrança: Av. Getúlio Vargas, 1500, sala 3 — ligar antes das 17h.");
    case 2: return QStringLiteral("PRAZO %1 DIAS").arg(7 << r.Below(3));
    default: return U("Representante visita toda 1ª segunda-feira do mês");
    }
}

// CODIGO is simply i, which is why products can name a supplier by its number. Every parameter is
// bound on every row, so no value carries over from the previous row.
void FillSuppliers(TIBQuery& q, int count, int scale)
{
    q.SQL().SetText(QStringLiteral(
        "INSERT INTO FORNECEDORES (CODIGO, NOME, NOME_FANTASIA, ENDERECO, BAIRRO, CIDADE, UF, REPRESENTANTE, CEP, "
        "TELEFONE, CNPJ, INSCRICAO, FAX, E_MAIL1, OBSERVACOES) VALUES (:CODIGO, :NOME, :NOME_FANTASIA, :ENDERECO, "
        ":BAIRRO, :CIDADE, :UF, :REPRESENTANTE, :CEP, :TELEFONE, :CNPJ, :INSCRICAO, :FAX, :E_MAIL1, :OBSERVACOES)"));
    for (int i = 1; i <= count; ++i) {
        const Supplier s = SupplierOf(i);
        Rng r(20, uint64_t(i));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(i);
        // Rows nobody named: blank, NULL, or apostrophes alone.
        if (i % 25 == 7)
            Set(q, "NOME", QStringLiteral("  "));
        else if (i % 25 == 19)
            Set(q, "NOME", QString(), true);
        else if (i % 50 == 33)
            Set(q, "NOME", QStringLiteral("''"));
        else
            Set(q, "NOME", r.Percent(15) ? s.Nome.toUpper() : s.Nome);
        SetMaybe(q, "NOME_FANTASIA", r, r.Percent(20) ? s.Fantasia.toUpper() : s.Fantasia, 10, 5);
        SetMaybe(q, "ENDERECO", r, Endereco(r), 5, 5);
        SetMaybe(q, "BAIRRO", r, U(r.Pick(kBairros)), 10, 5);
        QString cidade, uf;
        // The returned City is ignored; the spelt name and state are what get written and what Ddd
        // sees.
        CidadeDaLinha(r, scale, cidade, uf);
        SetMaybe(q, "CIDADE", r, cidade, 4, 3);
        SetMaybe(q, "UF", r, uf, 4, 3);
        bool fem = false;
        SetMaybe(q, "REPRESENTANTE", r, NomePessoa(r, fem), 30, 10);
        SetMaybe(q, "CEP", r, Cep(r), 5, 5);
        // The area code follows the spelt state even when UF itself was written as NULL or blank.
        SetMaybe(q, "TELEFONE", r, Telefone(r, Ddd(uf)), 5, 5);
        // Mostly companies; a few producers with a CPF; some of the new
        // alphanumeric CNPJs; masked or not.
        const int tipo = r.Below(100);
        QString documento;
        if (tipo < 10) {
            const QString cpf = Cpf(r);
            documento = r.Percent(70) ? MaskCpf(cpf) : cpf;
        } else {
            const QString cnpj = tipo < 20 ? CnpjAlfanumerico(r) : Cnpj(r);
            documento = r.Percent(80) ? MaskCnpj(cnpj) : cnpj;
            if (tipo < 20 && r.Percent(30))
                documento = documento.toLower();
        }
        SetMaybe(q, "CNPJ", r, documento, 3, 5);
        // Either "ISENTO" or twelve digits in dotted groups of three. Both are drawn into the
        // argument before SetMaybe rolls.
        SetMaybe(q, "INSCRICAO", r,
                 r.Percent(20) ? QStringLiteral("ISENTO") : DigitGroups(r, {3, 3, 3, 3}, QStringLiteral(".")), 10, 10);
        // FAX is NULL 60% of the time and blank 20%, so most suppliers have none.
        SetMaybe(q, "FAX", r, Telefone(r, Ddd(uf)), 60, 20);
        // Built from the fantasy name, not the legal name, so it does not follow the NOME
        // variants.
        SetMaybe(q, "E_MAIL1", r, Email(r, s.Fantasia), 20, 10);
        // Half the rows have no notes; the multi-line texts use CRLF breaks.
        SetMaybe(q, "OBSERVACOES", r, NotasFornecedor(r), 50, 10);
        q.ExecSQL();
    }
}

// Nicknames the shop wrote between quotes inside a client's name.
const char* const kApelidos[] = {"Cida", "Zé", "Tião", "Nena", "Dudu", "Bete", "Quinho", "Lu", "Preta", "Juca"};

// A client's tax number as the old system let it be typed.
QString DocumentoCliente(Rng& r, bool empresa)
{
    // Rolls 0–3 give an exemption word in one of three spellings. For companies, rolls 4–11 give
    // an alphanumeric CNPJ, masked when the roll is odd and lower-cased but unmasked when even.
    // Every other document is masked 75% of the time.
    const int forma = r.Below(100);
    if (forma < 4) {
        static const char* const kIsento[] = {"ISENTO", "isento", " Isento "};
        return U(r.Pick(kIsento));
    }
    if (empresa && forma < 12) {
        const QString cnpj = CnpjAlfanumerico(r);
        return forma % 2 ? MaskCnpj(cnpj) : cnpj.toLower();
    }
    const QString doc = empresa ? Cnpj(r) : Cpf(r);
    return r.Percent(75) ? (empresa ? MaskCnpj(doc) : MaskCpf(doc)) : doc;
}

// Every parameter is bound on every row, NULL included, so no value from the previous client
// carries over.
void FillClients(TIBQuery& q, int count, int scale)
{
    q.SQL().SetText(QStringLiteral(
        "INSERT INTO CLIENTES (CODIGO, NOME, NOME_FANTASIA, ENDERECO, BAIRRO, CIDADE, UF, CEP, TELEFONE, CONTATO, "
        "CNPJ_CPF, DATA_CADASTRO, DATA_NASCIMENTO, COBRANC_ENDERECO, COBRANC_BAIRRO, COBRANC_CIDADE, COBRANC_UF, "
        "COBRANC_CEP, LIMITE_CREDITO, E_MAIL1, SEXO, ESTADO_CIVIL, INSCR_IDENT) VALUES (:CODIGO, :NOME, "
        ":NOME_FANTASIA, :ENDERECO, :BAIRRO, :CIDADE, :UF, :CEP, :TELEFONE, :CONTATO, :CNPJ_CPF, :DATA_CADASTRO, "
        ":DATA_NASCIMENTO, :COBRANC_ENDERECO, :COBRANC_BAIRRO, :COBRANC_CIDADE, :COBRANC_UF, :COBRANC_CEP, "
        ":LIMITE_CREDITO, :E_MAIL1, :SEXO, :ESTADO_CIVIL, :INSCR_IDENT)"));
    // Includes 0 and a limit with cents, both rounded to two decimals by SetMoney.
    static const double kLimites[] = {0, 150, 300, 500, 1000, 1500.5, 2500, 5000};
    // Each registration date is inicio plus up to 7999 days plus, half the time, a time of day as
    // a fraction of a day. A draw of 43200 seconds gives noon.
    const TDateTime inicio = EncodeDate(2003, 1, 1);
    for (int i = 1; i <= count; ++i) {
        Rng r(10, uint64_t(i));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(i);
        const bool empresa = r.Percent(22);
        bool feminino = false;
        QString nome = empresa ? NomeEmpresa(r) : NomePessoa(r, feminino);
        // The nickname goes after the first word. "Maria da Silva" becomes Maria "Cida" da Silva,
        // and that form also feeds the e-mail.
        if (!empresa && r.Percent(8))
            nome = nome.section(u' ', 0, 0) + QStringLiteral(" \"") + U(r.Pick(kApelidos)) + QStringLiteral("\" ") +
                   nome.section(u' ', 1);
        // Fixed rows by i % 50: 17 is an empty string, 25 two double quotes, 33 NULL, 41 spaces,
        // and 45 upper-cased with padding. The generated name still feeds the e-mail.
        switch (i % 50) {
        case 17: Set(q, "NOME", QString()); break;
        case 25: Set(q, "NOME", QStringLiteral("\"\"")); break;
        case 33: Set(q, "NOME", QString(), true); break;
        case 41: Set(q, "NOME", QStringLiteral("   ")); break;
        case 45: Set(q, "NOME", QStringLiteral("  ") + nome.toUpper() + QStringLiteral(" ")); break;
        default: Set(q, "NOME", nome); break;
        }
        if (empresa)
            SetMaybe(q, "NOME_FANTASIA", r,
                     r.Percent(12) ? U("“") + U(r.Pick(kFantasias)) + U("”") : U(r.Pick(kFantasias)), 10, 10);
        else
            SetMaybe(q, "NOME_FANTASIA", r, nome.section(u' ', 0, 0), 70, 15);
        SetMaybe(q, "ENDERECO", r, Endereco(r), 4, 4);
        SetMaybe(q, "BAIRRO", r, U(r.Pick(kBairros)), 8, 5);
        QString cidade, uf;
        CidadeDaLinha(r, scale, cidade, uf);
        SetMaybe(q, "CIDADE", r, cidade, 4, 3);
        SetMaybe(q, "UF", r, uf, 4, 3);
        SetMaybe(q, "CEP", r, Cep(r), 6, 6);
        SetMaybe(q, "TELEFONE", r, Telefone(r, Ddd(uf)), 6, 6);
        bool fem2 = false;
        // The contact's gender is not used.
        SetMaybe(q, "CONTATO", r, NomePessoa(r, fem2), empresa ? 20 : 70, 10);
        SetMaybe(q, "CNPJ_CPF", r, DocumentoCliente(r, empresa), 4, 6);
        if (r.Percent(8)) {
            q.ParamByName(QStringLiteral("DATA_CADASTRO")).Clear();
        } else {
            const int dia = r.Below(8000);
            const double hora = r.Percent(50) ? 0.0 : r.Below(86400) / 86400.0;
            q.ParamByName(QStringLiteral("DATA_CADASTRO")).SetAsDate(inicio + dia + hora);
        }
        // For companies, 70 + 30 covers every roll, so DATA_NASCIMENTO is always NULL or blank,
        // never a date.
        if (empresa)
            SetMaybe(q, "DATA_NASCIMENTO", r, QString(), 70, 30);
        else
            SetMaybe(q, "DATA_NASCIMENTO", r, DataTexto(r), 12, 6);
        // 25% of clients get a full billing address. The rest get all five fields NULL together or
        // all five empty together, decided by one draw.
        if (r.Percent(25)) {
            Set(q, "COBRANC_ENDERECO", Endereco(r));
            Set(q, "COBRANC_BAIRRO", U(r.Pick(kBairros)));
            QString cc, cu;
            CidadeDaLinha(r, scale, cc, cu);
            Set(q, "COBRANC_CIDADE", cc);
            Set(q, "COBRANC_UF", cu);
            Set(q, "COBRANC_CEP", Cep(r));
        } else {
            const bool nulo = r.Percent(50);
            for (const char* c : {"COBRANC_ENDERECO", "COBRANC_BAIRRO", "COBRANC_CIDADE", "COBRANC_UF", "COBRANC_CEP"})
                Set(q, c, QString(), nulo);
        }
        // 15% have no limit; the others get one of the listed values.
        if (r.Percent(15))
            q.ParamByName(QStringLiteral("LIMITE_CREDITO")).Clear();
        else
            SetMoney(q, "LIMITE_CREDITO", r.Pick(kLimites), 2);
        SetMaybe(q, "E_MAIL1", r, Email(r, nome), 25, 10);
        // Companies always get NULL. For people, 10% get NULL, never blank; otherwise it is "m"
        // 10% of the time regardless of gender, else F or M by the name's gender.
        if (empresa)
            Set(q, "SEXO", QString(), true);
        else
            SetMaybe(q, "SEXO", r,
                     r.Percent(10) ? QStringLiteral("m") : (feminino ? QStringLiteral("F") : QStringLiteral("M")), 10,
                     0);
        // Companies leave marital status NULL 80% of the time, people 25%.
        SetMaybe(q, "ESTADO_CIVIL", r, U(r.Pick(kEstadoCivil)), empresa ? 80 : 25, 10);
        // Companies get "ISENTO" or twelve dotted digits. People get an identity such as
        // "12.345.678-9" (70%) or "MG-" plus eight digits.
        QString inscr;
        if (empresa)
            inscr = r.Percent(30) ? QStringLiteral("ISENTO") : DigitGroups(r, {3, 3, 3, 3}, QStringLiteral("."));
        else
            inscr = r.Percent(70) ? DigitGroups(r, {2, 3, 3, 1}, QStringLiteral("..-"))
                                  : QStringLiteral("MG-") + Digits(r, 8);
        SetMaybe(q, "INSCR_IDENT", r, inscr, 15, 10);
        q.ExecSQL();
    }
}

// groups and suppliers are the counts just inserted. Products refer to them only by regenerated
// values, never by reading the tables.
void FillProducts(TIBQuery& q, int count, int groups, int suppliers)
{
    q.SQL().SetText(QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, GRUPO, PRECO_CUSTO, PRECO_CUSTO_MEDIO, PRECO_VENDA, "
        "ESTOQUE_MINIMO, UNIDADE, MARCA, INATIVO, FORNECEDOR) VALUES (:CODIGO, :REFERENCIA, :DESCRICAO, :GRUPO, "
        ":PRECO_CUSTO, :PRECO_CUSTO_MEDIO, :PRECO_VENDA, :ESTOQUE_MINIMO, :UNIDADE, :MARCA, :INATIVO, :FORNECEDOR)"));
    for (int i = 1; i <= count; ++i) {
        Rng r(30, uint64_t(i));
        // The shop's own numbering, typed in several ways; some codes carry a
        // check digit or a variant letter after six digits. The destination
        // keeps the first six characters of a code, which stay unique here
        // (below a million products).
        QString codigo;
        // Examples: 12 becomes "000012-2", 9 becomes "000009A" (9 % 3 is 0), 1 becomes "000001", 5
        // becomes " 5 ", and 2 or 4 stay plain.
        switch (i % 6) {
        case 0: codigo = Pad(i, 6) + u'-' + QChar(u'0' + i % 10); break;
        case 1: codigo = Pad(i, 6); break;
        case 3: codigo = Pad(i, 6) + QChar(u'A' + i % 3); break;
        case 5: codigo = QStringLiteral(" %1 ").arg(i); break;
        default: codigo = QString::number(i); break;
        }
        Set(q, "CODIGO", codigo);
        // The reference: a bar code, the old system's own, or a manufacturer's.
        const int ref = r.Below(100);
        QString referencia;
        // 30% bar codes, 30% "REF-" plus up to five digits, and 40% a manufacturer's reference.
        // All are then subject to SetMaybe's NULL and blank.
        if (ref < 30)
            referencia = Ean13(i);
        else if (ref < 60)
            referencia = QStringLiteral("REF-%1").arg(r.Between(1, 99999));
        else
            referencia = Referencia(r);
        SetMaybe(q, "REFERENCIA", r, referencia, 25, 10);
        // Item and brand are drawn for every row, so the later draws of a row do not depend on
        // whether the brand ends up in the description.
        const Item& item = r.Pick(kItens);
        const QString marca = U(r.Pick(kMarcas));
        QString descricao = U(item.Name);
        if (r.Percent(60))
            descricao += u' ' + marca;
        // Three of twelve cases alter the description: upper case, padding, or upper case without
        // accents.
        switch (r.Below(12)) {
        case 0: descricao = descricao.toUpper(); break;
        case 1: descricao = QStringLiteral(" ") + descricao + QStringLiteral("  "); break;
        case 2: descricao = WithoutAccents(descricao).toUpper(); break;
        default: break;
        }
        // Row i % 97 == 50 gets an empty or NULL description by a coin toss drawn only there, so
        // those rows' later fields differ from a plain row's.
        if (i % 97 == 50)
            Set(q, "DESCRICAO", QString(), r.Percent(50));
        else
            Set(q, "DESCRICAO", descricao);

        // The group by its description, as the old system kept it, in
        // whatever letter case it was typed.
        const int g = r.Between(1, std::max(1, groups));
        // Keeps at most 38 characters, so the 42-character last description is cut.
        const QString grupo = GroupDescription(g).left(38);
        // Out of 100: 6 NULL, 4 a single space, 4 a group the table lacks, 10 upper case, 6
        // trailing spaces, 6 lower case, 64 as generated.
        const int roll = r.Below(100);
        if (roll < 6)
            Set(q, "GRUPO", QString(), true);
        else if (roll < 10)
            Set(q, "GRUPO", QStringLiteral(" "));
        else if (roll < 14)
            Set(q, "GRUPO", U(r.Pick(kGruposNovos)));
        else if (roll < 24)
            Set(q, "GRUPO", grupo.toUpper());
        else if (roll < 30)
            Set(q, "GRUPO", grupo + QStringLiteral("  "));
        else if (roll < 36)
            Set(q, "GRUPO", grupo.toLower());
        else
            Set(q, "GRUPO", grupo);

        // Prices with cents; now and then none at all, or a sale price of 0.
        const double venda = item.Price * (0.8 + r.Below(41) / 100.0);
        // The sale price is the item's price times 0.80 to 1.20 in steps of 0.01, and the cost is
        // 45% to 74% of it. For 24.90 with draws 20 and 10, the sale price is 24.90 and the cost
        // is 13.695.
        const double custo = venda * (0.45 + r.Below(30) / 100.0);
        // 5% have neither cost. Otherwise the average cost is NULL 10% of the time, else 95% to
        // 105% of the cost, both at four decimals.
        if (r.Percent(5)) {
            q.ParamByName(QStringLiteral("PRECO_CUSTO")).Clear();
            q.ParamByName(QStringLiteral("PRECO_CUSTO_MEDIO")).Clear();
        } else {
            SetMoney(q, "PRECO_CUSTO", custo, 4);
            if (r.Percent(10))
                q.ParamByName(QStringLiteral("PRECO_CUSTO_MEDIO")).Clear();
            else
                SetMoney(q, "PRECO_CUSTO_MEDIO", custo * (0.95 + r.Below(11) / 100.0), 4);
        }
        // 3% are exactly 0 and 4% NULL; the rest are the sale price at two decimals.
        const int precoVenda = r.Below(100);
        if (precoVenda < 3)
            q.ParamByName(QStringLiteral("PRECO_VENDA")).SetAsFloat(0);
        else if (precoVenda < 7)
            q.ParamByName(QStringLiteral("PRECO_VENDA")).Clear();
        else
            SetMoney(q, "PRECO_VENDA", venda, 2);
        // KG items step by quarters from 0 to 9.75; other items use whole numbers from 0 to 19.
        if (r.Percent(20))
            q.ParamByName(QStringLiteral("ESTOQUE_MINIMO")).Clear();
        else
            SetMoney(q, "ESTOQUE_MINIMO",
                     QLatin1String(item.Unit) == QLatin1String("KG") ? r.Below(40) / 4.0 : r.Below(20), 3);

        // Out of 100: 5 NULL, 4 empty, 16 a variant spelling, 75 the item's own unit.
        const int u = r.Below(100);
        if (u < 5)
            Set(q, "UNIDADE", QString(), true);
        else if (u < 9)
            Set(q, "UNIDADE", QString());
        else if (u < 25)
            Set(q, "UNIDADE", U(r.Pick(kUnidadesVariantes)));
        else
            Set(q, "UNIDADE", U(item.Unit));
        SetMaybe(q, "MARCA", r, marca, 25, 10);
        // Inactive is "S"; some typed it in lower case.
        const int inativo = r.Below(100);
        // Out of 100: 5 "S", 3 "s", 80 "N", 12 NULL.
        if (inativo < 5)
            Set(q, "INATIVO", QStringLiteral("S"));
        else if (inativo < 8)
            Set(q, "INATIVO", QStringLiteral("s"));
        else if (inativo < 88)
            Set(q, "INATIVO", QStringLiteral("N"));
        else
            Set(q, "INATIVO", QString(), true);

        // The main supplier by code or by name, depending on who typed it.
        if (suppliers == 0 || r.Percent(12)) {
            // With no suppliers, the Percent draw is skipped and the value is always NULL.
            Set(q, "FORNECEDOR", QString(), true);
        } else {
            const int f = r.Between(1, suppliers);
            // Out of 100: 35 the code, 7 zero-padded to five, 6 spaced, 2 blank, 18 the name cut
            // to 60, 10 upper-cased, 4 padded, 8 the fantasy name, 5 a name no supplier has, 5 a
            // code from one to fifty past the last supplier.
            const int how = r.Below(100);
            if (how < 35)
                Set(q, "FORNECEDOR", QString::number(f));
            else if (how < 42)
                Set(q, "FORNECEDOR", Pad(f, 5));
            else if (how < 48)
                Set(q, "FORNECEDOR", QStringLiteral(" %1 ").arg(f));
            else if (how < 50)
                Set(q, "FORNECEDOR", QStringLiteral("   "));
            else if (how < 68)
                Set(q, "FORNECEDOR", SupplierOf(f).Nome.left(60));
            else if (how < 78)
                Set(q, "FORNECEDOR", SupplierOf(f).Nome.toUpper().left(60));
            else if (how < 82)
                Set(q, "FORNECEDOR", QStringLiteral("  ") + SupplierOf(f).Nome.left(50) + QStringLiteral(" "));
            else if (how < 90)
                Set(q, "FORNECEDOR", SupplierOf(f).Fantasia);
            else if (how < 95)
                Set(q, "FORNECEDOR", QStringLiteral("Fornecedor Antigo Ltda"));
            else
                Set(q, "FORNECEDOR", QString::number(suppliers + 1 + r.Below(50)));
        }
        q.ExecSQL();
    }
}

// What a new Vantoro installation already holds.
void FillDestination(TIBDatabase& db)
{
    // Runs in its own transaction, committed only after all nine inserts. City names are upper
    // case without accents.
    TIBTransaction t(&db);
    TIBQuery q(&db);
    q.SetTransaction(&t);
    const char* const statements[] = {
        "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00001', 'POUSO ALEGRE', 'MG')",
        "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00002', 'SAO PAULO', 'SP')",
        "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00003', 'BELO HORIZONTE', 'MG')",
        "INSERT INTO CIDADES (CODCIDADE, CIDADE, ESTADO) VALUES ('00004', 'RIO DE JANEIRO', 'RJ')",
        "INSERT INTO PAISES (CODPAIS, NOMEPAIS) VALUES ('0001', 'BRASIL')",
        "INSERT INTO UNIDADES (UNIDADE) VALUES ('UN')",
        "INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')",
        "INSERT INTO UNIDADES (UNIDADE) VALUES ('CX')",
        "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO, DIASESTMAXIMO, DIASESTMINIMO) VALUES ('001', 'DIVERSOS', 0, 0)",
    };
    for (const char* s : statements) {
        q.SQL().SetText(QString::fromLatin1(s));
        q.ExecSQL();
    }
    t.Commit();
}

// Declared here so CreateSample can call it while its body, in the same anonymous namespace, comes
// after CreateSample.
void Fill(const QString& origem, const QString& destino, const TSampleCounts& counts, const TSampleOptions& options,
          const std::function<void(const QString&)>& progress);

}  // namespace

// Scale 1 gives 150 clients, 30 suppliers, 20 groups and 200 products. Each grows linearly with
// scale, except that groups stop at kMaxGroups.
TSampleCounts CountsForScale(int scale)
{
    TSampleCounts c;
    c.Clientes = 150 * scale;
    c.Fornecedores = 30 * scale;
    c.Grupos = std::min(20 * scale, kMaxGroups);
    c.Produtos = 200 * scale;
    return c;
}

// Returns the counts only after both databases are fully written; every failure is thrown as an
// exception.
TSampleCounts CreateSample(const QString& folder, const TSampleOptions& options)
{
    if (options.Scale < 1)
        throw Exception(QStringLiteral("A escala deve ser um número inteiro maior que zero."));
    // A relative folder is resolved against the current directory by absoluteFilePath.
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        throw Exception(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(folder));
    const QString origem = dir.absoluteFilePath(QStringLiteral("ORIGEM.FDB"));
    const QString destino = dir.absoluteFilePath(QStringLiteral("VANTORO.FB"));
    // Without --overwrite, finding either file stops the call, and any existing ORIGEM.FDB is
    // kept. With it, each existing file is deleted before anything is created.
    for (const QString& f : {origem, destino}) {
        if (!QFileInfo::exists(f))
            continue;
        if (!options.Overwrite)
            throw Exception(QStringLiteral("O arquivo \"%1\" já existe. Use --overwrite para substituí-lo.").arg(f));
        if (!QFile::remove(f))
            throw Exception(QStringLiteral("Não foi possível apagar o arquivo \"%1\".").arg(f));
    }
    // options.Progress may be empty, so every message goes through this check.
    auto progress = [&](const QString& text) {
        if (options.Progress)
            options.Progress(text);
    };

    const TSampleCounts counts = CountsForScale(options.Scale);
    // The original exception is rethrown after cleanup, so callers see the real cause.
    try {
        Fill(origem, destino, counts, options, progress);
    } catch (...) {
        // Half-made files would pass for a sample: remove what this call created.
        QFile::remove(origem);
        QFile::remove(destino);
        throw;
    }
    return counts;
}

namespace {

// The order matters. Both schemas exist before any data is written. The source tables are filled
// through one query whose SQL each Fill call replaces, and everything is committed at once. The
// destination is filled afterwards, and forced writes come last, once both connections are closed.
void Fill(const QString& origem, const QString& destino, const TSampleCounts& counts, const TSampleOptions& options,
          const std::function<void(const QString&)>& progress)
{
    progress(QStringLiteral("Criando %1").arg(origem));
    Schema::CreateSourceDatabase(origem, options.Password, false);
    progress(QStringLiteral("Criando %1").arg(destino));
    Schema::CreateDestinationDatabase(destino, options.Password, false);

    {
        TIBDatabase db;
        db.SetDatabaseName(origem);
        // Only a password is passed; no user name is set for the attach.
        db.Params() << QStringLiteral("password=") + options.Password;
        TIBTransaction t(&db);
        TIBQuery q(&db);
        q.SetTransaction(&t);
        progress(QStringLiteral("GRUPO_PRODUTOS: %1 linhas").arg(counts.Grupos));
        FillGroups(q, counts.Grupos);
        progress(QStringLiteral("FORNECEDORES: %1 linhas").arg(counts.Fornecedores));
        FillSuppliers(q, counts.Fornecedores, options.Scale);
        progress(QStringLiteral("CLIENTES: %1 linhas").arg(counts.Clientes));
        FillClients(q, counts.Clientes, options.Scale);
        progress(QStringLiteral("PRODUTOS: %1 linhas").arg(counts.Produtos));
        FillProducts(q, counts.Produtos, counts.Grupos, counts.Fornecedores);
        // A failure in any table leaves this single transaction uncommitted, and CreateSample then
        // deletes both files.
        t.Commit();
        db.Close();
    }
    {
        TIBDatabase db;
        db.SetDatabaseName(destino);
        db.Params() << QStringLiteral("password=") + options.Password;
        FillDestination(db);
        db.Close();
    }
    // Runs as SYSDBA on both files after all data is written; it is skipped when the caller turned
    // forced writes off.
    if (options.ForcedWrites) {
        SetForcedWrites(origem, QStringLiteral("SYSDBA"), options.Password, true);
        SetForcedWrites(destino, QStringLiteral("SYSDBA"), options.Password, true);
    }
}

}  // namespace

}  // namespace SampleData
