/*
 * Test helpers for a source database and its locale: a row type whose empty optionals mean NULL, a
 * function that writes such rows into PRODUTOS, and a guard that switches the C library locale for
 * one scope. AddProdutos prepares one INSERT, binds each row's fields by parameter name, executes
 * it per row and commits all rows together at the end. ScopedLocale saves the locale it finds and
 * puts it back when destroyed.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <clocale>
#include <optional>
#include <string>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

// One row of the source PRODUTOS; an absent value is NULL.
struct ProdutoFonte {
    QString Codigo;
    // A field left at nullopt is bound as a cleared parameter, so its column gets NULL rather than
    // an empty string or zero.
    std::optional<QString> Referencia = std::nullopt;
    std::optional<QString> Descricao = std::nullopt;
    std::optional<QString> Grupo = std::nullopt;
    std::optional<double> PrecoCusto = std::nullopt;
    std::optional<double> PrecoCustoMedio = std::nullopt;
    std::optional<double> PrecoVenda = std::nullopt;
    std::optional<double> EstoqueMinimo = std::nullopt;
    std::optional<QString> Unidade = std::nullopt;
    std::optional<QString> Marca = std::nullopt;
    std::optional<QString> Inativo = std::nullopt;
    std::optional<QString> Fornecedor = std::nullopt;
};

inline void AddProdutos(TIBDatabase& origem, std::initializer_list<ProdutoFonte> linhas)
{
    TIBTransaction t(&origem);
    TIBQuery q(&origem);
    q.SetTransaction(&t);
    q.SQL().SetText(QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, GRUPO, PRECO_CUSTO, PRECO_CUSTO_MEDIO, PRECO_VENDA, "
        "ESTOQUE_MINIMO, UNIDADE, MARCA, INATIVO, FORNECEDOR) VALUES (:CODIGO, :REFERENCIA, :DESCRICAO, :GRUPO, "
        ":PRECO_CUSTO, :PRECO_CUSTO_MEDIO, :PRECO_VENDA, :ESTOQUE_MINIMO, :UNIDADE, :MARCA, :INATIVO, :FORNECEDOR)"));
    auto texto = [&](const char* nome, const std::optional<QString>& v) {
        TParam& p = q.ParamByName(QLatin1String(nome));
        // Every parameter is bound again on each row, because one query object runs for all rows.
        v ? p.SetAsString(*v) : p.Clear();
    };
    auto numero = [&](const char* nome, const std::optional<double>& v) {
        TParam& p = q.ParamByName(QLatin1String(nome));
        v ? p.SetAsFloat(*v) : p.Clear();
    };
    for (const ProdutoFonte& l : linhas) {
        // The code has no optional form, so every row supplies one.
        q.ParamByName(QStringLiteral("CODIGO")).SetAsString(l.Codigo);
        texto("REFERENCIA", l.Referencia);
        texto("DESCRICAO", l.Descricao);
        texto("GRUPO", l.Grupo);
        numero("PRECO_CUSTO", l.PrecoCusto);
        numero("PRECO_CUSTO_MEDIO", l.PrecoCustoMedio);
        numero("PRECO_VENDA", l.PrecoVenda);
        numero("ESTOQUE_MINIMO", l.EstoqueMinimo);
        texto("UNIDADE", l.Unidade);
        texto("MARCA", l.Marca);
        texto("INATIVO", l.Inativo);
        texto("FORNECEDOR", l.Fornecedor);
        q.ExecSQL();
    }
    // One commit after the loop; an empty list commits a transaction with no inserts.
    t.Commit();
}

// The C library's locale for one scope, as a shop's machine sets it
// (LANG=pt_BR.UTF-8); the previous one comes back afterwards.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
    {
        // A null name only queries the current locale; a null answer falls back to "C".
        const char* atual = std::setlocale(LC_ALL, nullptr);
        FAnterior = atual ? atual : "C";
        // An unknown name makes setlocale return null and leave the locale unchanged, so Ativo
        // tells whether the locale was really switched.
        FAtivo = std::setlocale(LC_ALL, name) != nullptr;
    }
    // The saved name is held in a std::string because the pointer setlocale returns may be
    // overwritten by a later call.
    ~ScopedLocale() { std::setlocale(LC_ALL, FAnterior.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool Ativo() const { return FAtivo; }

private:
    std::string FAnterior;
    bool FAtivo = false;
};
