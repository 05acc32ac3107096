#!/usr/bin/env python3
"""Sums a perf profile of one conversion by what the time was spent on.

    perf record -F 99 --call-graph dwarf,65528 -o run.data \\
        build/bench/conversor-bench --child-convert ORIGEM.FDB VANTORO.FB [--without-speedups]
    perf script -i run.data -F ip,sym --no-inline | bench/profile-summary.py

Every sample taken inside the run controller counts once: by its purpose (the
innermost caller among the lookups, the writers, the supplier search, the
source reading) and by its mechanism (the innermost of preparing, executing,
fetching, ... on the stack). The Firebird engine has no symbols here, so its
time is charged to the call of ours that entered it. Only the standard library.
"""
import collections
import sys

PURPOSES = [
    ('pre-flight checks', ['PVerificaBancos']),
    ('emptying tables and commits', ['LimpaComCommit', 'LimpaTabela']),
    ('supplier search (products)',
     ['BuscaFornecedor', 'BuscaPorNome', 'BuscaPorCodigo', 'FornecedorPrincipal', 'TNomesFornecedores']),
    ('new reference codes (largest code + 1)', ['FProximoCodigo']),
    ('city lookups', ['FCidade']),
    ('group lookups', ['FGrupo']),
    ('unit lookups', ['FUnidade']),
    ('product INSERT', ['TConverteProduto::ExecutaSql']),
    ('stock INSERT', ['TConverteCompProd::ExecutaSql']),
    ('client INSERT', ['TConverteCliente::ExecutaSql']),
    ('supplier INSERT', ['GravaFornecedor']),
    ('group INSERT', ['TConverteGruposProd::ExecutaSql']),
    ('reading the source (fetch, count, fitting)',
     ['TIBQuery::Last', 'TIBQuery::Next', 'TIBQuery::First', 'BuscaClientesBDOrigem', 'BuscaFornecedoresBDOrigem',
      'BuscaGruposProdutosBDOrigem', 'BuscaProdutosBDOrigem', 'TSourceRow::Text', 'TSourceRow::Field',
      'TSourceRow::MoveTo', 'DestinationFitter', 'TTextFitter']),
]
MECHANISMS = [
    ('preparing statements', ['TIBDatabase::PrepareStatement']),
    ('executing statements', ['TPreparedStatement::Execute']),
    ('opening cursors', ['TPreparedStatement::OpenCursor']),
    ('fetching rows', ['TIBQuery::FetchRow']),
    ('row buffer (memory and temporary file)', ['TRowBuffer']),
    ('laying out bound values', ['TInputMessage', 'SqlLiteral']),
    ('taking each row\'s values from the description', ['TTableColumns', 'TStatementValues']),
]


def innermost(stack, rules):
    """The rule of the frame nearest the leaf that matches one; stack is leaf first."""
    for frame in stack:
        for name, keys in rules:
            if any(k in frame for k in keys):
                return name
    return None


def main():
    purposes, mechanisms, total = collections.Counter(), collections.Counter(), 0
    stack = []

    def flush():
        nonlocal total, stack
        if stack and any('FEfetuaConversao' in f for f in stack):
            total += 1
            purposes[innermost(stack, PURPOSES) or 'other work of the drivers and converters'] += 1
            mechanisms[innermost(stack, MECHANISMS) or 'other client code (cleaning, text, Qt)'] += 1
        stack = []

    for line in sys.stdin:
        if not line.strip() or line[0] not in ' \t':
            flush()
            continue
        parts = line.split(None, 1)
        if len(parts) == 2:
            stack.append(parts[1].strip())
    flush()
    print('samples', total)
    for title, counts in (('purpose', purposes), ('mechanism', mechanisms)):
        print('==', title)
        for name, n in counts.most_common():
            print('%5.1f%%  %s' % (100.0 * n / max(total, 1), name))


if __name__ == '__main__':
    main()
