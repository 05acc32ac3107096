#include "db/InputMessage.h"

#include <algorithm>
#include <cstring>

#include "db/Firebird.h"
#include "db/IscDateTime.h"

using namespace Firebird;

namespace {

enum ParamKind : uint32_t { kNull = 0, kString = 1, kInt = 2, kDouble = 3, kDate = 4 };
constexpr qsizetype kMaxText = 32765;  // the longest VARCHAR a message can carry

uint32_t Kind(uint32_t signature)
{
    return signature & 0xF;
}

}  // namespace

void TInputMessage::Fill(IMessageMetadata* declared, const QStringList& names,
                         const std::vector<const TParam::Value*>& values, const TConnectionCharset& charset,
                         const std::vector<unsigned>* textCapacities)
{
    const size_t n = values.size();
    if (n == 0) {
        FBuffer.clear();
        return;
    }
    std::vector<QByteArray> texts(n);
    std::vector<uint32_t> signature(n, kNull);
    for (size_t i = 0; i < n; ++i) {
        if (!values[i])
            continue;
        const TParam::Value& v = *values[i];
        if (const auto* s = std::get_if<QString>(&v)) {
            texts[i] = charset.Encode(*s);
            if (texts[i].size() > kMaxText)
                throw EDatabaseError(QStringLiteral("O valor do parâmetro \"%1\" é longo demais (%2 bytes).")
                                         .arg(names.value(qsizetype(i)))
                                         .arg(texts[i].size()));
            // Capacities in powers of two, so texts of varying length share a description.
            uint32_t cap = 32;
            while (cap < uint32_t(texts[i].size()))
                cap *= 2;
            cap = std::min<uint32_t>(cap, kMaxText);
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
    if (signature != FSignature || charset.Id() != FCharset || !FMetadata)
        Describe(declared, signature, charset.Id());

    FBuffer.assign(FLength, 0);
    for (size_t i = 0; i < n; ++i) {
        unsigned char* data = FBuffer.data() + FOffsets[i];
        const short nullFlag = Kind(signature[i]) == kNull ? -1 : 0;
        std::memcpy(FBuffer.data() + FNullOffsets[i], &nullFlag, sizeof nullFlag);
        switch (Kind(signature[i])) {
        case kString: {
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
        default: break;
        }
    }
}

void TInputMessage::Describe(IMessageMetadata* declared, const std::vector<uint32_t>& signature, unsigned charset)
{
    const unsigned n = unsigned(signature.size());
    fb::Guard([&] {
        fb::Status status;
        FbRef<IMetadataBuilder> builder(declared->getBuilder(&status));
        auto describe = [&](unsigned i, unsigned type, unsigned length) {
            builder->setType(&status, i, type | 1);
            builder->setLength(&status, i, length);
            builder->setSubType(&status, i, 0);
            builder->setScale(&status, i, 0);
        };
        for (unsigned i = 0; i < n; ++i) {
            switch (Kind(signature[i])) {
            case kString:
                describe(i, SQL_VARYING, signature[i] >> 4);
                builder->setCharSet(&status, i, charset);
                break;
            case kInt: describe(i, SQL_INT64, sizeof(ISC_INT64)); break;
            case kDouble: describe(i, SQL_DOUBLE, sizeof(double)); break;
            case kDate: describe(i, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); break;
            default:  // NULL: keep the type the statement expects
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
