#pragma once

#include <QString>
#include <atomic>

#include "db/DatabaseError.h"

// A request to stop the run in progress, asked for by the user (the window,
// or Ctrl+C and SIGTERM on the command line) and read by the run at every
// row: the run then ends at the next row, rolls back what it had not
// committed and says that the user stopped it. Asking is safe from a signal
// handler and from another thread: it only stores one lock-free atomic.
class TStopRequest {
public:
    // The stop asked for by the program's own means (a button of the window).
    static constexpr int kUser = -1;

    // Asks for the stop; cause is kUser or the number of the signal that asked.
    void Request(int cause = kUser) noexcept { FCause.store(cause); }
    bool Requested() const noexcept { return FCause.load() != 0; }
    // Forgets the request: the front end does so before it starts a run.
    void Clear() noexcept { FCause.store(0); }
    // What a signal handler writes the signal's number into (see Platform::TStopSignals).
    std::atomic<int>& Flag() noexcept { return FCause; }

    // "a pedido do usuário (Ctrl+C)": who asked, for the run's messages.
    QString Reason() const;
    // "A conversão foi interrompida a pedido do usuário (Ctrl+C)" and where,
    // when given (" antes do registro 3 de 10 da tabela de origem CLIENTES"), with a full stop.
    QString Message(const QString& where = {}) const;
    // Raises EStopRequested with Message() when a stop was asked for.
    void Check() const;

private:
    std::atomic<int> FCause{0};
};

// The run stopped because the user asked; the message says so.
class EStopRequested : public Exception {
public:
    // table: the source table whose rows were being converted, if any.
    explicit EStopRequested(const QString& message, QString table = {}) : Exception(message), FTable(std::move(table))
    {
    }
    const QString& Table() const { return FTable; }

private:
    QString FTable;
};
