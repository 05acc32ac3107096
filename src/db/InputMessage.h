#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "db/Column.h"
#include "db/FbRef.h"
#include "db/Param.h"
#include "db/StatementValues.h"
#include "db/TextCodec.h"

// The input message of one prepared statement. Each value travels in the type
// it has (text as a VARCHAR of the connection's character set, integers as BIGINT, floats as DOUBLE,
// dates as TIMESTAMP) and the server converts it to the parameter's own type;
// the message's description is built anew only when those types change.
class TInputMessage {
public:
    // Lays out the values of named parameters, one per "?" in order (nullptr
    // for NULL); declared is the statement's own input description, names are
    // the parameters' names. A text whose capacity (bytes) is given and holds
    // it takes a field of that size; others take the next power of two.
    void Fill(Firebird::IMessageMetadata* declared, const QStringList& names,
              const std::vector<const TParam::Value*>& values, const TConnectionCharset& charset,
              const std::vector<unsigned>* textCapacities = nullptr);
    // Lays out the values of a statement written with "?" markers, each as
    // the server reads the literal it stands for: a text as a text of the
    // connection's character set, an integer as an integer, and a number as
    // the double the server makes of its literal where the parameter is a
    // floating one, or else as the literal itself (the exact decimal, or the
    // double of a literal with an exponent). inputs: the parameters as the
    // server describes them. A text's field keeps the largest size its
    // place has needed, so that the description settles after a few rows;
    // exact: each text in a field of its own size.
    void Fill(Firebird::IMessageMetadata* declared, const std::vector<TColumnDesc>& inputs,
              const TStatementValues& values, const TConnectionCharset& charset, bool exact = false);
    // Both nullptr for a statement without parameters.
    Firebird::IMessageMetadata* Metadata() const { return FMetadata.Get(); }
    unsigned char* Data() { return FBuffer.empty() ? nullptr : FBuffer.data(); }

private:
    void Describe(Firebird::IMessageMetadata* declared, const std::vector<uint32_t>& signature, unsigned charset);

    std::vector<uint32_t> FSignature;  // per value: its kind and, for text, its capacity
    unsigned FCharset = 0;             // of the texts described
    FbRef<Firebird::IMessageMetadata> FMetadata;
    std::vector<unsigned> FOffsets;
    std::vector<unsigned> FNullOffsets;
    unsigned FLength = 0;
    std::vector<unsigned char> FBuffer;
    // Positional values: per place, the text encoded when it is not plain ASCII.
    std::vector<QByteArray> FEncoded;
    std::vector<uint32_t> FNext;  // the signature being laid out
};
