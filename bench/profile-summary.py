#!/usr/bin/env python3
"""Sums a perf profile of one conversion by what the time was spent on.

    perf record -F 99 --call-graph dwarf,65528 -o run.data \\
        build/bench/conversor-bench --child-convert ORIGEM.FDB VANTORO.FB [--without-speedups]
    perf script -i run.data -F ip,sym --no-inline | bench/profile-summary.py

or of the whole command, as a user runs it:

    ISC_PASSWORD=masterkey perf record -F 49 --call-graph dwarf,32768 -o run.data \\
        build/src/conversor --source ORIGEM.FDB --dest VANTORO.FB --tables all

Every sample of the process counts once by its phase (the run controller's
tables, its checks, the work around it); the samples taken inside the run
controller count once more:
by its purpose (the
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
PHASES = [
    ('products (PConverteProdutos)', ['PConverteProdutos']),
    ('clients (PConverteClientes)', ['PConverteClientes']),
    ('suppliers (PConverteFornecedores)', ['PConverteFornecedores']),
    ('product groups (PConverteGruposProdutos)', ['PConverteGruposProdutos']),
    ('the check for colliding codes (every source row fetched)', ['PVerificaChaves']),
    ('the other checks, clearings and commits', ['FEfetuaConversao']),
    ('the report (its files and page)', ['TRunReport', 'TReportPage', 'TCsvFile']),
    ('what each table holds, read back for the summary', ['PReadBack']),
    ('the safety copy', ['MakeSafetyCopy', 'CopyLocalDatabase']),
    ('opening the files', ['POpen']),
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


def outermost(stack, rules):
    """The rule of the frame nearest the root that matches one."""
    for frame in reversed(stack):
        for name, keys in rules:
            if any(k in frame for k in keys):
                return name
    return None


def innermost(stack, rules):
    """The rule of the frame nearest the leaf that matches one; stack is leaf first."""
    for frame in stack:
        for name, keys in rules:
            if any(k in frame for k in keys):
                return name
    return None


def main():
    purposes, mechanisms, phases, total, everything = (collections.Counter(), collections.Counter(),
                                                      collections.Counter(), 0, 0)
    stack = []

    def flush():
        nonlocal total, everything, stack
        if stack:
            everything += 1
            phases[innermost_phase(stack)] += 1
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
    print('samples', everything)
    print('== phase')
    for name, n in phases.most_common():
        print('%5.1f%%  %s' % (100.0 * n / max(everything, 1), name))
    print('samples inside the run controller', total)
    for title, counts in (('purpose', purposes), ('mechanism', mechanisms)):
        print('==', title)
        for name, n in counts.most_common():
            print('%5.1f%%  %s' % (100.0 * n / max(total, 1), name))


def innermost_phase(stack):
    """A driver's table when one is on the stack, else the work around it by its outermost frame."""
    tables = PHASES[:5]
    return (outermost(stack, tables) or innermost(stack, PHASES[5:]) or
            ('start-up and the rest (or a stack the engine hides)'))


if __name__ == '__main__':
    main()
