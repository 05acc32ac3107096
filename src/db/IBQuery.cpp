#include "db/IBQuery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "db/Firebird.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/SqlParams.h"
#include "db/TextCodec.h"

using namespace Firebird;

namespace {

constexpr size_t kCacheSize = 16;  // prepared statements kept per query
constexpr int kIscDateOfZero = 15018;  // ISC_DATE of 30 December 1899
constexpr double kIscTimePerDay = 864000000.0;  // ISC_TIME counts 1/10000 s

enum ParamKind : uint32_t { kNull = 0, kString = 1, kInt = 2, kDouble = 3, kDate = 4 };

TDateTime FromIsc(ISC_DATE date, ISC_TIME time)
{
    const double days = double(date - kIscDateOfZero);
    const double frac = double(time) / kIscTimePerDay;
    return days >= 0 ? days + frac : days - frac;
}

void ToIsc(TDateTime value, ISC_DATE& date, ISC_TIME& time)
{
    const double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    auto t = static_cast<long long>(std::llround(frac * kIscTimePerDay));
    long long d = static_cast<long long>(whole) + kIscDateOfZero;
    if (t >= static_cast<long long>(kIscTimePerDay)) {
        t = 0;
        ++d;
    }
    date = ISC_DATE(d);
    time = ISC_TIME(t);
}

template <typename T>
T Read(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

qint64 Pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// An exact decimal of a scaled integer, trailing zeros of the fraction dropped.
QString ScaledToString(qint64 value, int scale, QChar decimal)
{
    if (scale >= 0) {
        QString s = QString::number(value);
        return value == 0 ? s : s + QString(scale, u'0');
    }
    const bool negative = value < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    const quint64 div = quint64(Pow10(-scale));
    QString frac = QString::number(magnitude % div).rightJustified(-scale, u'0');
    while (!frac.isEmpty() && frac.endsWith(u'0'))
        frac.chop(1);
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::number(magnitude / div);
    if (!frac.isEmpty())
        out += decimal + frac;
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

QString DecodeText(const unsigned char* p, unsigned len, unsigned charSet)
{
    const auto* c = reinterpret_cast<const char*>(p);
    switch (charSet) {
    case 3:  // UNICODE_FSS
    case 4:  // UTF8
        return QString::fromUtf8(c, len);
    case 2:  // ASCII
        return QString::fromLatin1(c, len);
    default:  // NONE, OCTETS and anything the connection did not transliterate
        return DecodeUntypedText(c, len);
    }
}

void FreeStatement(IStatement*& st)
{
    if (!st)
        return;
    try {
        fb::Status status;
        st->free(&status);
    } catch (const FbException&) {
        st->release();
    }
    st = nullptr;
}

void ReleaseMeta(IMessageMetadata*& m)
{
    if (m)
        m->release();
    m = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

struct TIBQuery::Prepared {
    QString Key;
    IStatement* Stmt = nullptr;
    unsigned Type = 0;
    QStringList ParamNames;
    IMessageMetadata* InMeta = nullptr;
    IMessageMetadata* OutMeta = nullptr;
    unsigned OutLength = 0;
    std::vector<Column> Columns;

    // Input message built for the last set of parameter types.
    std::vector<uint32_t> Signature;
    IMessageMetadata* BuiltIn = nullptr;
    std::vector<unsigned> InOffsets, InNullOffsets;
    unsigned InLength = 0;

    bool IsSelect() const { return Type == isc_info_sql_stmt_select || Type == isc_info_sql_stmt_select_for_upd; }
    bool EndsTransaction() const { return Type == isc_info_sql_stmt_commit || Type == isc_info_sql_stmt_rollback; }

    ~Prepared()
    {
        ReleaseMeta(BuiltIn);
        ReleaseMeta(InMeta);
        ReleaseMeta(OutMeta);
        FreeStatement(Stmt);
    }
};

struct TIBQuery::Cursor {
    IResultSet* Rs = nullptr;
    std::vector<unsigned char> Msg;
};

// --- TSQLStrings -------------------------------------------------------------

void TSQLStrings::Clear()
{
    FLines.clear();
    FOwner.SQLChanged();
}

void TSQLStrings::Add(const QString& line)
{
    FLines << line;
    FOwner.SQLChanged();
}

void TSQLStrings::SetText(const QString& text)
{
    FLines = QStringList{text};
    FOwner.SQLChanged();
}

// --- TIBQuery ----------------------------------------------------------------

TIBQuery::TIBQuery(TIBDatabase* database) : FSQL(*this)
{
    SetDatabase(database);
}

TIBQuery::~TIBQuery()
{
    ReleaseStatements();
    if (FDatabase)
        FDatabase->DetachQuery(this);
}

void TIBQuery::SetDatabase(TIBDatabase* database)
{
    if (database == FDatabase)
        return;
    ReleaseStatements();
    if (FDatabase)
        FDatabase->DetachQuery(this);
    FDatabase = database;
    FTransaction = nullptr;
    if (FDatabase) {
        FDatabase->AttachQuery(this);
        FTransaction = FDatabase->DefaultTransaction();
    }
}

void TIBQuery::SetTransaction(TIBTransaction* transaction)
{
    if (transaction == FTransaction)
        return;
    Close();
    FTransaction = transaction;
}

void TIBQuery::SQLChanged()
{
    Close();
    FParams.clear();
    FParamNames.clear();
    FParamsParsed = false;
}

TParam& TIBQuery::ParamByName(const QString& name)
{
    if (!FParamsParsed) {
        FParamNames = ParseNamedParams(FSQL.Text()).Names;
        FParamsParsed = true;
    }
    const QString upper = name.toUpper();
    if (!FParamNames.contains(upper))
        throw EDatabaseError(QStringLiteral("O parâmetro \"%1\" não existe no comando.").arg(name));
    for (auto& p : FParams)
        if (p->FName == upper)
            return *p;
    FParams.push_back(std::unique_ptr<TParam>(new TParam(upper)));
    return *FParams.back();
}

void TIBQuery::EnsureReady()
{
    if (!FDatabase)
        throw EDatabaseError(QStringLiteral("A consulta não está ligada a um banco de dados."));
    if (!FTransaction)
        FTransaction = FDatabase->DefaultTransaction();
    if (!FTransaction)
        throw EDatabaseError(QStringLiteral("A consulta não tem transação."));
    if (!FDatabase->Connected())
        FDatabase->Open();
    if (!FTransaction->InTransaction())
        FTransaction->StartTransaction();
}

TIBQuery::Prepared& TIBQuery::PrepareCurrent()
{
    const QString key = FSQL.Text();
    for (auto it = FCache.begin(); it != FCache.end(); ++it) {
        if ((*it)->Key == key) {
            if (it + 1 != FCache.end()) {
                auto p = std::move(*it);
                FCache.erase(it);
                FCache.push_back(std::move(p));
            }
            return *FCache.back();
        }
    }
    if (key.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("O comando SQL está vazio."));

    const TParsedSql parsed = ParseNamedParams(key);
    auto p = std::make_unique<Prepared>();
    p->Key = key;
    p->ParamNames = parsed.Names;
    fb::Guard([&] {
        fb::Status status;
        const QByteArray text = parsed.Text.toUtf8();  // with its length: a NUL in a literal stays in it
        p->Stmt = FDatabase->Attachment()->prepare(&status, FTransaction->Handle(), unsigned(text.size()),
                                                   text.constData(),
                                                   unsigned(FDatabase->SQLDialect()),
                                                   IStatement::PREPARE_PREFETCH_METADATA);
        p->Type = p->Stmt->getType(&status);
        p->InMeta = p->Stmt->getInputMetadata(&status);
        p->OutMeta = p->Stmt->getOutputMetadata(&status);
        if (p->InMeta->getCount(&status) != unsigned(p->ParamNames.size()))
            throw EDatabaseError(QStringLiteral("O comando usa parâmetros sem nome (\"?\"); use \":NOME\"."));
        const unsigned n = p->OutMeta->getCount(&status);
        p->OutLength = p->OutMeta->getMessageLength(&status);
        p->Columns.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            auto& c = p->Columns[i];
            c.Name = QString::fromUtf8(p->OutMeta->getAlias(&status, i));
            c.Type = p->OutMeta->getType(&status, i);
            c.SubType = p->OutMeta->getSubType(&status, i);
            c.Length = p->OutMeta->getLength(&status, i);
            c.CharSet = p->OutMeta->getCharSet(&status, i);
            c.Scale = p->OutMeta->getScale(&status, i);
            c.Offset = p->OutMeta->getOffset(&status, i);
            c.NullOffset = p->OutMeta->getNullOffset(&status, i);
        }
    });
    if (FCache.size() >= kCacheSize) {
        auto victim = std::find_if(FCache.begin(), FCache.end(), [&](const auto& c) { return c.get() != FCurrent; });
        if (victim != FCache.end())
            FCache.erase(victim);
    }
    FCache.push_back(std::move(p));
    return *FCache.back();
}

void TIBQuery::Prepare()
{
    EnsureReady();
    PrepareCurrent();
}

void TIBQuery::BuildInput(Prepared& p, std::vector<unsigned char>& buffer)
{
    const size_t n = size_t(p.ParamNames.size());
    if (n == 0) {
        buffer.clear();
        return;
    }
    std::vector<const TParam::Value*> values(n);
    std::vector<QByteArray> texts(n);
    std::vector<uint32_t> signature(n);
    static const TParam::Value kNullValue;
    for (size_t i = 0; i < n; ++i) {
        const TParam* param = nullptr;
        for (const auto& candidate : FParams)
            if (candidate->FName == p.ParamNames[qsizetype(i)])
                param = candidate.get();
        values[i] = param ? &param->FValue : &kNullValue;
        const auto& v = *values[i];
        if (const auto* s = std::get_if<QString>(&v)) {
            texts[i] = s->toUtf8();
            if (texts[i].size() > 32765)
                throw EDatabaseError(QStringLiteral("O valor do parâmetro \"%1\" é longo demais (%2 bytes).")
                                         .arg(p.ParamNames[qsizetype(i)])
                                         .arg(texts[i].size()));
            uint32_t cap = 32;
            while (cap < uint32_t(texts[i].size()))
                cap *= 2;
            cap = std::min<uint32_t>(cap, 32765);
            signature[i] = kString | (cap << 4);
        } else if (std::holds_alternative<qint64>(v))
            signature[i] = kInt;
        else if (std::holds_alternative<double>(v))
            signature[i] = kDouble;
        else if (std::holds_alternative<TParam::DateValue>(v))
            signature[i] = kDate;
        else
            signature[i] = kNull;
    }

    if (signature != p.Signature || !p.BuiltIn) {
        fb::Guard([&] {
            fb::Status status;
            IMetadataBuilder* b = p.InMeta->getBuilder(&status);
            struct Release {
                IMetadataBuilder* b;
                ~Release() { b->release(); }
            } guard{b};
            // Each value travels in the type it has; the server converts it to the column's.
            auto describe = [&](unsigned i, unsigned type, unsigned length) {
                b->setType(&status, i, type | 1);
                b->setLength(&status, i, length);
                b->setSubType(&status, i, 0);
                b->setScale(&status, i, 0);
            };
            for (unsigned i = 0; i < n; ++i) {
                switch (signature[i] & 0xF) {
                case kString:
                    describe(i, SQL_VARYING, signature[i] >> 4);
                    b->setCharSet(&status, i, 4);  // UTF8, the connection's
                    break;
                case kInt:
                    describe(i, SQL_INT64, sizeof(ISC_INT64));
                    break;
                case kDouble:
                    describe(i, SQL_DOUBLE, sizeof(double));
                    break;
                case kDate:
                    describe(i, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                    break;
                default:  // NULL: keep the type the statement expects
                    b->setType(&status, i, p.InMeta->getType(&status, i) | 1);
                    break;
                }
            }
            IMessageMetadata* built = b->getMetadata(&status);
            ReleaseMeta(p.BuiltIn);
            p.BuiltIn = built;
            p.InLength = built->getMessageLength(&status);
            p.InOffsets.resize(n);
            p.InNullOffsets.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                p.InOffsets[i] = built->getOffset(&status, i);
                p.InNullOffsets[i] = built->getNullOffset(&status, i);
            }
        });
        p.Signature = signature;
    }

    buffer.assign(p.InLength, 0);
    for (size_t i = 0; i < n; ++i) {
        unsigned char* data = buffer.data() + p.InOffsets[i];
        const short nullFlag = (signature[i] & 0xF) == kNull ? -1 : 0;
        std::memcpy(buffer.data() + p.InNullOffsets[i], &nullFlag, sizeof nullFlag);
        const auto& v = *values[i];
        switch (signature[i] & 0xF) {
        case kString: {
            const auto len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, texts[i].constData(), len);
            break;
        }
        case kInt: {
            const ISC_INT64 x = std::get<qint64>(v);
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kDouble: {
            const double x = std::get<double>(v);
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kDate: {
            ISC_TIMESTAMP ts;
            ToIsc(std::get<TParam::DateValue>(v).Value, ts.timestamp_date, ts.timestamp_time);
            std::memcpy(data, &ts, sizeof ts);
            break;
        }
        default:
            break;
        }
    }
}

void TIBQuery::Open()
{
    Close();
    EnsureReady();
    Prepared& p = PrepareCurrent();
    if (p.Columns.empty())
        throw EDatabaseError(QStringLiteral("O comando não devolve linhas; use ExecSQL."));
    std::vector<unsigned char> input;
    BuildInput(p, input);
    FCurrent = &p;
    fb::Guard([&] {
        fb::Status status;
        if (p.IsSelect()) {
            auto cursor = std::make_unique<Cursor>();
            cursor->Msg.resize(p.OutLength);
            cursor->Rs = p.Stmt->openCursor(&status, FTransaction->Handle(), p.BuiltIn,
                                            input.empty() ? nullptr : input.data(), p.OutMeta, 0);
            FCursor = std::move(cursor);
        } else {
            std::vector<unsigned char> out(p.OutLength);
            ITransaction* t = p.Stmt->execute(&status, FTransaction->Handle(), p.BuiltIn,
                                              input.empty() ? nullptr : input.data(), p.OutMeta, out.data());
            if (!t)
                FTransaction->HandleReleased();
            StoreRow(out.data());
        }
    });
    FOpen = true;
    MakeFields();
    if (FRowStart.empty())
        FetchRow();
    if (!FRowStart.empty())
        Position(0);
}

void TIBQuery::ExecSQL()
{
    Close();
    EnsureReady();
    Prepared& p = PrepareCurrent();
    std::vector<unsigned char> input;
    BuildInput(p, input);
    if (p.EndsTransaction() && FDatabase)
        FDatabase->TransactionEnding(FTransaction);
    fb::Guard([&] {
        fb::Status status;
        if (p.IsSelect()) {
            IResultSet* rs = p.Stmt->openCursor(&status, FTransaction->Handle(), p.BuiltIn,
                                                input.empty() ? nullptr : input.data(), p.OutMeta, 0);
            rs->close(&status);
            return;
        }
        std::vector<unsigned char> out(p.OutLength);
        ITransaction* t = p.Stmt->execute(&status, FTransaction->Handle(), p.BuiltIn,
                                          input.empty() ? nullptr : input.data(),
                                          p.Columns.empty() ? nullptr : p.OutMeta,
                                          p.Columns.empty() ? nullptr : out.data());
        if (!t)
            FTransaction->HandleReleased();
    });
}

void TIBQuery::StoreRow(const unsigned char* msg)
{
    FRowStart.push_back(FRows.size());
    for (const auto& c : FCurrent->Columns) {
        short nullFlag = 0;
        std::memcpy(&nullFlag, msg + c.NullOffset, sizeof nullFlag);
        if (nullFlag) {
            FRows.push_back(1);
            continue;
        }
        FRows.push_back(0);
        const unsigned char* data = msg + c.Offset;
        const unsigned char* from = data;
        unsigned len = c.Length;
        if (c.Type == SQL_VARYING) {
            len = Read<unsigned short>(data);
            from = data + sizeof(unsigned short);
        } else if (c.Type == SQL_TEXT) {
            while (len > 0 && data[len - 1] == ' ')  // CHAR padding is storage, not text
                --len;
        }
        if (c.Type == SQL_VARYING || c.Type == SQL_TEXT) {
            const auto l = static_cast<unsigned short>(len);
            const auto* lp = reinterpret_cast<const unsigned char*>(&l);
            FRows.insert(FRows.end(), lp, lp + sizeof l);
        }
        FRows.insert(FRows.end(), from, from + len);
    }
}

bool TIBQuery::FetchRow()
{
    if (!FCursor)
        return false;
    const int r = fb::Guard([&] {
        fb::Status status;
        return FCursor->Rs->fetchNext(&status, FCursor->Msg.data());
    });
    if (r == IStatus::RESULT_OK) {
        StoreRow(FCursor->Msg.data());
        return true;
    }
    CloseCursor();
    return false;
}

void TIBQuery::FetchAll()
{
    while (FetchRow()) {
    }
    if (FCursorEndedEarly)
        throw EDatabaseError(QStringLiteral(
            "A transação terminou antes de todas as linhas da consulta serem lidas."));
}

void TIBQuery::MakeFields()
{
    FFields.clear();
    FSlots.assign(FCurrent->Columns.size(), Slot{});
    for (size_t i = 0; i < FCurrent->Columns.size(); ++i)
        FFields.push_back(TField(this, int(i), FCurrent->Columns[i].Name));
}

void TIBQuery::Position(long row)
{
    FRow = row;
    FEof = false;
    size_t at = FRowStart[size_t(row)];
    for (size_t i = 0; i < FCurrent->Columns.size(); ++i) {
        const auto& c = FCurrent->Columns[i];
        Slot& s = FSlots[i];
        s.Null = FRows[at++] != 0;
        if (s.Null) {
            s.Length = 0;
            continue;
        }
        if (c.Type == SQL_VARYING || c.Type == SQL_TEXT) {
            s.Length = Read<unsigned short>(FRows.data() + at);
            at += sizeof(unsigned short);
        } else {
            s.Length = c.Length;
        }
        s.Offset = at;
        at += s.Length;
    }
}

void TIBQuery::First()
{
    if (!FOpen)
        throw EDatabaseError(QStringLiteral("A consulta não está aberta."));
    if (FRowStart.empty()) {
        FRow = -1;
        FEof = true;
        return;
    }
    Position(0);
}

void TIBQuery::Last()
{
    if (!FOpen)
        throw EDatabaseError(QStringLiteral("A consulta não está aberta."));
    FetchAll();
    if (!FRowStart.empty())
        Position(long(FRowStart.size()) - 1);
    FEof = true;  // as after moving to the last row of a data set: the next Next() stays there
}

void TIBQuery::Next()
{
    if (!FOpen)
        throw EDatabaseError(QStringLiteral("A consulta não está aberta."));
    if (FRow + 1 < long(FRowStart.size())) {
        Position(FRow + 1);
        return;
    }
    if (FetchRow()) {
        Position(FRow + 1);
        return;
    }
    if (FCursorEndedEarly)
        throw EDatabaseError(QStringLiteral(
            "A transação terminou antes de todas as linhas da consulta serem lidas."));
    FEof = true;
}

bool TIBQuery::Eof() const
{
    return !FOpen || FEof;
}

bool TIBQuery::IsEmpty() const
{
    return FRowStart.empty();
}

void TIBQuery::CloseCursor()
{
    if (!FCursor)
        return;
    try {
        fb::Status status;
        FCursor->Rs->close(&status);
    } catch (const FbException&) {
        FCursor->Rs->release();
    }
    FCursor.reset();
}

void TIBQuery::Close()
{
    CloseCursor();
    FRows.clear();
    FRows.shrink_to_fit();
    FRowStart.clear();
    FRowStart.shrink_to_fit();
    FSlots.clear();
    FFields.clear();
    FRow = -1;
    FEof = true;
    FOpen = false;
    FCurrent = nullptr;
    FCursorEndedEarly = false;
}

void TIBQuery::TransactionEnding()
{
    if (FCursor) {
        CloseCursor();
        FCursorEndedEarly = true;
    }
}

void TIBQuery::ReleaseStatements()
{
    Close();
    FCache.clear();
}

void TIBQuery::DatabaseGone()
{
    ReleaseStatements();
    FDatabase = nullptr;
    FTransaction = nullptr;
}

const TField* TIBQuery::FindField(const QString& name) const
{
    for (const auto& f : FFields)
        if (f.FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TField& TIBQuery::FieldByName(const QString& name) const
{
    if (const TField* f = FindField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("O campo \"%1\" não existe no resultado da consulta.").arg(name));
}

const TIBQuery::Column& TIBQuery::ColumnOf(int index) const
{
    return FCurrent->Columns[size_t(index)];
}

const TIBQuery::Slot& TIBQuery::SlotOf(int index) const
{
    static const Slot kNull;
    if (FRow < 0 || FRow >= long(FRowStart.size()))
        return kNull;
    return FSlots[size_t(index)];
}

QByteArray TIBQuery::BlobBytes(int index) const
{
    const Slot& s = SlotOf(index);
    ISC_QUAD id;
    std::memcpy(&id, FRows.data() + s.Offset, sizeof id);
    if (!FTransaction || !FTransaction->InTransaction() || !FDatabase || !FDatabase->Connected())
        throw EDatabaseError(QStringLiteral("O texto longo do campo \"%1\" não pode ser lido: a transação terminou.")
                                 .arg(FFields[size_t(index)].FieldName()));
    QByteArray out;
    fb::Guard([&] {
        fb::Status status;
        IBlob* blob = FDatabase->Attachment()->openBlob(&status, FTransaction->Handle(), &id, 0, nullptr);
        char buf[16384];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&status, sizeof buf, buf, &got);
            if (r == IStatus::RESULT_NO_DATA)
                break;
            out.append(buf, qsizetype(got));
        }
        blob->close(&status);
    });
    return out;
}

QString TIBQuery::FieldText(int index) const
{
    const Slot& s = SlotOf(index);
    if (s.Null)
        return {};
    const Column& c = ColumnOf(index);
    const unsigned char* d = FRows.data() + s.Offset;
    const TFormatSettings& fs = FormatSettings();
    switch (c.Type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return DecodeText(d, s.Length, c.CharSet);
    case SQL_SHORT:
        return ScaledToString(Read<short>(d), c.Scale, fs.DecimalSeparator);
    case SQL_LONG:
        return ScaledToString(Read<ISC_LONG>(d), c.Scale, fs.DecimalSeparator);
    case SQL_INT64:
        return ScaledToString(Read<ISC_INT64>(d), c.Scale, fs.DecimalSeparator);
    case SQL_FLOAT: {
        // The seven digits a single-precision value holds, not the binary tail
        // of its widening to double; to_chars/from_chars ignore the process locale.
        char buf[32];
        const auto written = std::to_chars(buf, buf + sizeof buf, double(Read<float>(d)), std::chars_format::general, 7);
        double value = 0;
        std::from_chars(buf, written.ptr, value);
        return FloatToStr(value, fs);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FloatToStr(Read<double>(d), fs);
    case SQL_TIMESTAMP: {
        const auto ts = Read<ISC_TIMESTAMP>(d);
        return DateTimeToStr(FromIsc(ts.timestamp_date, ts.timestamp_time), fs);
    }
    case SQL_TYPE_DATE:
        return DateToStr(FromIsc(Read<ISC_DATE>(d), 0), fs);
    case SQL_TYPE_TIME:
        return TimeToStr(FromIsc(kIscDateOfZero, Read<ISC_TIME>(d)), fs);
    case SQL_BOOLEAN:
        return *d ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB: {
        const QByteArray bytes = BlobBytes(index);
        if (c.SubType == 1)
            return DecodeText(reinterpret_cast<const unsigned char*>(bytes.constData()), unsigned(bytes.size()), c.CharSet);
        return DecodeUntypedText(bytes.constData(), bytes.size());
    }
    default:
        throw EDatabaseError(QStringLiteral("O campo \"%1\" tem um tipo que a conversão não lê (%2).")
                                 .arg(FFields[size_t(index)].FieldName())
                                 .arg(c.Type));
    }
}

// --- TField ------------------------------------------------------------------

bool TField::IsNull() const
{
    return FQuery->SlotOf(FIndex).Null;
}

QString TField::AsString() const
{
    return FQuery->FieldText(FIndex);
}

double TField::AsFloat() const
{
    const auto& s = FQuery->SlotOf(FIndex);
    if (s.Null)
        return 0;
    const auto& c = FQuery->ColumnOf(FIndex);
    const unsigned char* d = FQuery->FRows.data() + s.Offset;
    switch (c.Type) {
    case SQL_SHORT:
        return Read<short>(d) * std::pow(10.0, c.Scale);
    case SQL_LONG:
        return Read<ISC_LONG>(d) * std::pow(10.0, c.Scale);
    case SQL_INT64:
        return c.Scale < 0 ? double(Read<ISC_INT64>(d)) / double(Pow10(-c.Scale))
                           : double(Read<ISC_INT64>(d)) * double(Pow10(c.Scale));
    case SQL_FLOAT:
        return Read<float>(d);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Read<double>(d);
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return AsDate();
    case SQL_BOOLEAN:
        return *d ? 1 : 0;
    default:
        return StrToFloat(AsString());
    }
}

qint64 TField::AsInteger() const
{
    const auto& s = FQuery->SlotOf(FIndex);
    if (s.Null)
        return 0;
    const auto& c = FQuery->ColumnOf(FIndex);
    const unsigned char* d = FQuery->FRows.data() + s.Offset;
    switch (c.Type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.Scale == 0)
            return c.Type == SQL_SHORT ? Read<short>(d) : c.Type == SQL_LONG ? Read<ISC_LONG>(d) : Read<ISC_INT64>(d);
        return std::llround(AsFloat());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return std::llround(AsFloat());
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return qint64(std::trunc(AsDate()));
    case SQL_BOOLEAN:
        return *d ? 1 : 0;
    default:
        return StrToInt(AsString());
    }
}

TDateTime TField::AsDate() const
{
    const auto& s = FQuery->SlotOf(FIndex);
    if (s.Null)
        return 0;
    const auto& c = FQuery->ColumnOf(FIndex);
    const unsigned char* d = FQuery->FRows.data() + s.Offset;
    switch (c.Type) {
    case SQL_TIMESTAMP: {
        const auto ts = Read<ISC_TIMESTAMP>(d);
        return FromIsc(ts.timestamp_date, ts.timestamp_time);
    }
    case SQL_TYPE_DATE:
        return FromIsc(Read<ISC_DATE>(d), 0);
    case SQL_TYPE_TIME:
        return FromIsc(kIscDateOfZero, Read<ISC_TIME>(d));
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        return StrToDateTime(AsString());
    default:
        return AsFloat();
    }
}
