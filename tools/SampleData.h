#pragma once

#include <QString>
#include <functional>

// Deterministic sample databases of a Brazilian shop: a source ORIGEM.FDB
// with the four tables of the previous system filled with realistic, messy
// data, and an empty Vantoro destination VANTORO.FB with the few reference
// rows a new installation has.
namespace SampleData {

struct TSampleCounts {
    int Clientes = 0;
    int Fornecedores = 0;
    int Grupos = 0;
    int Produtos = 0;
    int Total() const { return Clientes + Fornecedores + Grupos + Produtos; }
};

// Rows per source table: linear in the scale. Groups stop at 800: the
// destination keeps a group under a three-character code, and the product
// conversion still needs free codes for the groups it adds itself (about one
// for every eight groups: those the group table holds without a description
// or cut shorter, and a few it lacks).
TSampleCounts CountsForScale(int scale);
constexpr int kMaxGroups = 800;

struct TSampleOptions {
    int Scale = 1;
    bool Overwrite = false;    // replace ORIGEM.FDB and VANTORO.FB when they exist
    bool ForcedWrites = true;  // the files end with forced writes on, like real ones
    QString Password;          // login of the attachments; the embedded engine checks none
    // Called with a short text before each step (table being written).
    std::function<void(const QString&)> Progress;
};

// Creates the folder when needed and both files in it; returns the counts.
// Refuses (throws Exception) to replace existing files unless Overwrite is set.
TSampleCounts CreateSample(const QString& folder, const TSampleOptions& options);

}  // namespace SampleData
