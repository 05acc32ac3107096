/*
 * Builds a prepared statement's input message. Each value gets a signature word: its kind, plus a
 * text's capacity or an exact number's scale. The signatures are compared with the ones last
 * described, and only a change in them, in the connection's character set, or missing metadata
 * makes Describe build new metadata and record its length and offsets. The buffer is then filled
 * with a null flag and the value of each parameter at its offsets. One Fill takes named parameter
 * values, where nullptr is NULL. The other takes positional values checked against the statement's
 * inputs and keeps each text's capacity from one call to the next.
 */
#include "db/InputMessage.h"

#include <algorithm>
#include <cstring>

#include "db/Firebird.h"
#include "db/IscDateTime.h"
#include "db/SqlLiteral.h"

using namespace Firebird;

namespace {

// A signature word: the kind in the low four bits, then a text's capacity or
// an exact number's scale.
enum ParamKind : uint32_t { kNull = 0, kString = 1, kInt = 2, kDouble = 3, kDate = 4, kScaled = 5 };
// Larger texts raise before any description is built.
constexpr qsizetype kMaxText = 32765;  // the longest VARCHAR a message can carry

uint32_t Kind(uint32_t signature)
{
    return signature & 0xF;
}

// Capacities in powers of two, so texts of varying length share a description.
uint32_t Capacity(qsizetype bytes, uint32_t atLeast)
{
    // Doubles from 32 or the given floor: 100 bytes gives 32, 64, 128, so 128; with a floor of 256
    // and 10 bytes, 256 stays, so a description does not shrink back.
    uint32_t cap = std::max<uint32_t>(32, atLeast);
    while (cap < uint32_t(bytes))
        cap *= 2;
    // Clamped because doubling from 16384 reaches 32768; a text of at most kMaxText bytes still
    // fits.
    return std::min<uint32_t>(cap, kMaxText);
}

bool IsFloating(unsigned type)
{
    return type == SQL_DOUBLE || type == SQL_FLOAT || type == SQL_D_FLOAT;
}

EDatabaseError TooLong(int place, qsizetype bytes)
{
    return EDatabaseError(QStringLiteral("O valor do parâmetro %1 é longo demais (%2 bytes).").arg(place).arg(bytes));
}

}  // namespace

void TInputMessage::Fill(IMessageMetadata* declared, const QStringList& names,
                         const std::vector<const TParam::Value*>& values, const TConnectionCharset& charset,
                         const std::vector<unsigned>* textCapacities)
{
    const size_t n = values.size();
    // With no parameters the metadata and signature are left as they were.
    if (n == 0) {
        FBuffer.clear();
        return;
    }
    std::vector<QByteArray> texts(n);
    std::vector<uint32_t> signature(n, kNull);
    for (size_t i = 0; i < n; ++i) {
        // A null pointer is SQL NULL; its signature stays kNull.
        if (!values[i])
            continue;
        const TParam::Value& v = *values[i];
        if (const auto* s = std::get_if<QString>(&v)) {
            texts[i] = charset.Encode(*s);
            if (texts[i].size() > kMaxText)
                throw EDatabaseError(QStringLiteral("O valor do parâmetro \"%1\" é longo demais (%2 bytes).")
                                         .arg(names.value(qsizetype(i)))
                                         .arg(texts[i].size()));
            uint32_t cap = Capacity(texts[i].size(), 0);
            // The caller's capacity is used only when the text fits it: a capacity of 10 for a
            // 12-byte text is ignored and 32 is used.
            if (textCapacities && i < textCapacities->size() && (*textCapacities)[i] > 0 &&
                (*textCapacities)[i] >= uint32_t(texts[i].size()))
                cap = std::min<uint32_t>((*textCapacities)[i], kMaxText);
            signature[i] = kString | (cap << 4);
        } else if (std::holds_alternative<qint64>(v))
            signature[i] = kInt;
        else if (std::holds_alternative<double>(v))
            signature[i] = kDouble;
        else if (std::holds_alternative<TParam::DateValue>(v))
            signature[i] = kDate;
    }
    // Repeated calls with the same kinds and capacities reuse the metadata and offsets described
    // before.
    if (signature != FSignature || charset.Id() != FCharset || !FMetadata)
        Describe(declared, signature, charset.Id());

    FBuffer.assign(FLength, 0);
    for (size_t i = 0; i < n; ++i) {
        unsigned char* data = FBuffer.data() + FOffsets[i];
        // A flag of -1 marks NULL; 0 marks a value present.
        const short nullFlag = Kind(signature[i]) == kNull ? -1 : 0;
        std::memcpy(FBuffer.data() + FNullOffsets[i], &nullFlag, sizeof nullFlag);
        switch (Kind(signature[i])) {
        case kString: {
            // Fits unsigned short because the text was limited to kMaxText bytes.
            const auto len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, texts[i].constData(), len);
            break;
        }
        case kInt: {
            const ISC_INT64 x = std::get<qint64>(*values[i]);
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kDouble: {
            const double x = std::get<double>(*values[i]);
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kDate: {
            const ISC_TIMESTAMP ts = IscDateTime::ToIsc(std::get<TParam::DateValue>(*values[i]).Value);
            std::memcpy(data, &ts, sizeof ts);
            break;
        }
        // A NULL writes no value bytes; only its flag counts.
        default: break;
        }
    }
}

void TInputMessage::Fill(IMessageMetadata* declared, const std::vector<TColumnDesc>& inputs,
                         const TStatementValues& values, const TConnectionCharset& charset)
{
    const size_t n = values.Size();
    // A count mismatch raises before any state is changed.
    if (n != inputs.size())
        throw EDatabaseError(
            QStringLiteral("O comando tem %1 parâmetros, mas %2 valores foram dados.").arg(inputs.size()).arg(n));
    if (n == 0) {
        FBuffer.clear();
        return;
    }
    const bool utf8 = charset.IsUtf8();
    FEncoded.resize(n);
    FNext.assign(n, kNull);
    for (size_t i = 0; i < n; ++i) {
        const TStatementValues::TValue& v = values.At(i);
        // The signature this position had in the previous call, used to keep its text capacity.
        const uint32_t before = i < FSignature.size() ? FSignature[i] : kNull;
        switch (v.Kind) {
        case TStatementValues::TKind::Null: break;
        case TStatementValues::TKind::Text: {
            qsizetype bytes = v.Text.size();
            // Only under UTF-8 is an ASCII text's byte count its character count. FEncoded is then
            // left empty and the characters are narrowed when the buffer is written.
            bool ascii = utf8;
            for (qsizetype k = 0; ascii && k < bytes; ++k)
                ascii = v.Text.at(k).unicode() < 0x80;
            if (ascii) {
                FEncoded[i].clear();
            } else {
                FEncoded[i] = charset.Encode(v.Text);
                bytes = FEncoded[i].size();
            }
            // Places are counted from 1 in the message.
            if (bytes > kMaxText)
                throw TooLong(int(i + 1), bytes);
            // Described as the statement describes it (a VARCHAR of its width
            // in the connection's set), the engine takes the value over as it
            // is; any other description it converts, one value at a time. A
            // text longer than the width goes the other way, so that the engine
            // refuses it where and in the words it always has.
            const bool declaredText = inputs[i].Type == SQL_VARYING && inputs[i].CharSet == charset.Id();
            const uint32_t declared = inputs[i].Length;
            // Under UTF-8 the declared byte width allows a quarter as many characters: with a
            // width of 40, a text of at most 10 characters and 40 bytes takes the declared
            // description.
            if (declaredText && v.Text.size() <= qsizetype(declared / (utf8 ? 4 : 1)) && qsizetype(declared) >= bytes &&
                declared <= kMaxText) {
                FNext[i] = kString | (declared << 4);
            } else {
                // The previous text capacity of this position, or 0 if it held another kind.
                const uint32_t kept = Kind(before) == kString ? before >> 4 : 0;
                // A kept capacity equal to the declared width is not used as a floor, so a value
                // that once matched the declaration does not pin the capacity to it.
                uint32_t cap = Capacity(bytes, declaredText && kept == declared ? 0 : kept);
                // Keeps the description from equalling the declared one. For example, with a UTF-8
                // width of 64, 20 characters in 60 bytes exceed 16 characters and get Capacity 64,
                // which is raised to 128.
                if (declaredText && cap == declared && cap < kMaxText)
                    cap = std::min<uint32_t>(cap * 2, kMaxText);
                FNext[i] = kString | (cap << 4);
            }
            break;
        }
        case TStatementValues::TKind::Number:
            if (IsFloating(inputs[i].Type)) {
                FNext[i] = kDouble;
            } else {
                // The literal itself: an exact decimal of its own scale.
                const SqlLiteral::TNumber x = SqlLiteral::ReadFloat(v.Number);
                // Describe gives the column a scale of minus Scale, so Digits 1250 with Scale 2
                // reaches the server as 12.50; an inexact literal goes as a double.
                FNext[i] = x.Exact ? kScaled | (uint32_t(x.Scale) << 4) : kDouble;
            }
            break;
        case TStatementValues::TKind::Integer: FNext[i] = kInt; break;
        case TStatementValues::TKind::Timestamp: FNext[i] = kDate; break;
        }
    }
    if (FNext != FSignature || charset.Id() != FCharset || !FMetadata)
        Describe(declared, FNext, charset.Id());

    // Every value and null flag is written below; the rest of a text's
    // room is never read.
    if (FBuffer.size() != FLength)
        FBuffer.assign(FLength, 0);
    for (size_t i = 0; i < n; ++i) {
        const TStatementValues::TValue& v = values.At(i);
        unsigned char* data = FBuffer.data() + FOffsets[i];
        const short nullFlag = Kind(FNext[i]) == kNull ? -1 : 0;
        std::memcpy(FBuffer.data() + FNullOffsets[i], &nullFlag, sizeof nullFlag);
        switch (Kind(FNext[i])) {
        case kString: {
            unsigned char* text = data + sizeof(unsigned short);
            unsigned short len = 0;
            // An empty text has empty FEncoded too and takes the copy branch with length 0.
            if (FEncoded[i].isEmpty() && !v.Text.isEmpty()) {
                len = static_cast<unsigned short>(v.Text.size());
                const QChar* c = v.Text.constData();
                // Each UTF-16 unit here is below 0x80 and equals its UTF-8 byte.
                for (unsigned short k = 0; k < len; ++k)
                    text[k] = static_cast<unsigned char>(c[k].unicode());
            } else {
                len = static_cast<unsigned short>(FEncoded[i].size());
                std::memcpy(text, FEncoded[i].constData(), len);
            }
            std::memcpy(data, &len, sizeof len);
            break;
        }
        case kInt: {
            const ISC_INT64 x = v.Integer;
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kDouble: {
            // The literal is parsed again here, since only its signature was kept from the first
            // pass.
            const double x = SqlLiteral::ReadFloat(v.Number).Value;
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kScaled: {
            const ISC_INT64 x = SqlLiteral::ReadFloat(v.Number).Digits;
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case kDate: {
            const ISC_TIMESTAMP ts = IscDateTime::ToIsc(v.Timestamp);
            std::memcpy(data, &ts, sizeof ts);
            break;
        }
        default: break;
        }
    }
}

// The builder starts from the statement's own input metadata, so positions line up with its
// parameters; type | 1 marks each one nullable. Members are assigned only after every call has
// succeeded, so a failure leaves the previous description in use.
void TInputMessage::Describe(IMessageMetadata* declared, const std::vector<uint32_t>& signature, unsigned charset)
{
    const unsigned n = unsigned(signature.size());
    fb::Guard([&] {
        fb::Status status;
        FbRef<IMetadataBuilder> builder(declared->getBuilder(&status));
        auto describe = [&](unsigned i, unsigned type, unsigned length, int scale = 0) {
            builder->setType(&status, i, type | 1);
            builder->setLength(&status, i, length);
            builder->setSubType(&status, i, 0);
            builder->setScale(&status, i, scale);
        };
        for (unsigned i = 0; i < n; ++i) {
            switch (Kind(signature[i])) {
            case kString:
                describe(i, SQL_VARYING, signature[i] >> 4);
                builder->setCharSet(&status, i, charset);
                break;
            case kInt: describe(i, SQL_INT64, sizeof(ISC_INT64)); break;
            case kScaled: describe(i, SQL_INT64, sizeof(ISC_INT64), -int(signature[i] >> 4)); break;
            case kDouble: describe(i, SQL_DOUBLE, sizeof(double)); break;
            case kDate: describe(i, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); break;
            default:  // NULL: keep the type the statement expects
                // A NULL keeps the declared type and is only made nullable.
                builder->setType(&status, i, declared->getType(&status, i) | 1);
                break;
            }
        }
        FbRef<IMessageMetadata> built(builder->getMetadata(&status));
        const unsigned length = built->getMessageLength(&status);
        std::vector<unsigned> offsets(n), nullOffsets(n);
        for (unsigned i = 0; i < n; ++i) {
            offsets[i] = built->getOffset(&status, i);
            nullOffsets[i] = built->getNullOffset(&status, i);
        }
        FMetadata = std::move(built);
        FLength = length;
        FOffsets = std::move(offsets);
        FNullOffsets = std::move(nullOffsets);
        FSignature = signature;
        FCharset = charset;
    });
}
