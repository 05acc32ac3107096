// The run's elapsed time and the time its gauge still needs, beside the
// gauge, at the pace of the gauge's repaints; the clock is the test's.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <chrono>
#include <gtest/gtest.h>

#include "gui/RunClock.h"
#include "gui/WindowFixture.h"

using namespace std::chrono_literals;

// Four group rows, each advancing the test's clock by one second, give four looks at lblTempo
// during the run; the run starts at 100 s on that clock, so elapsed time counts from zero.
TEST_F(JanelaTest, ALongRunTellsItsElapsedAndRemainingTimeBesideTheGauge)
{
    GruposNaOrigem(4);
    EscolheOsDois();
    janela->chkGruposProdutos->setChecked(true);
    std::chrono::nanoseconds agora = 100s;
    // The window reads the time through this lambda, which captures agora by reference, so the
    // step taken in AoProcessar moves the window's clock too.
    janela->SetRelogio([&] { return agora; });
    EXPECT_FALSE(janela->lblTempo->isVisible());

    std::vector<QString> tempos;
    std::vector<QWidget*> sobrepostos;
    janela->AoProcessar = [&] {
        // A hidden label is recorded as "(oculto)" rather than skipped, so a look without the
        // label still shows up as a mismatch in the sequence.
        tempos.push_back(janela->lblTempo->isVisible() ? janela->lblTempo->text() : QStringLiteral("(oculto)"));
        // children() gives only the window's direct children, so a widget inside the group box or
        // header is judged through its parent's rectangle.
        for (QObject* o : janela->children())
            if (auto* w = qobject_cast<QWidget*>(o);
                w && w != janela->lblTempo && w->isVisible() && w->geometry().intersects(janela->lblTempo->geometry()))
                sobrepostos.push_back(w);
        agora += 1s;  // each row takes a second
    };
    QString noFim;
    janela->SetExibeMensagem([&](TMsgDlgType, const QString& texto) {
        // This recorder pushes onto caixas itself so the box count below still holds; noFim keeps
        // what the label showed while the run's final box was up.
        caixas.push_back({TMsgDlgType::mtInformation, texto});
        noFim = janela->lblTempo->isVisible() ? janela->lblTempo->text() : QString();
    });
    janela->btnConverter->click();

    // The table's pace is judged once it has run a second.
    const std::vector<QString> esperados = {
        QStringLiteral("Decorrido 00:00:00"),
        QStringLiteral("Decorrido 00:00:01 · faltam cerca de 00:00:03"),
        QStringLiteral("Decorrido 00:00:02 · faltam cerca de 00:00:02"),
        QStringLiteral("Decorrido 00:00:03 · faltam cerca de 00:00:01"),
    };
    // Trace of the second look: at 101 s one of four rows has taken one second, so the three left
    // are estimated at three seconds, 00:00:03; each later look is one second on with one row
    // fewer.
    EXPECT_EQ(tempos, esperados);
    // The failure message reads front() only when the expectation fails, that is when the vector
    // is not empty.
    EXPECT_TRUE(sobrepostos.empty()) << sobrepostos.front()->objectName().toStdString();
    EXPECT_EQ(caixas.size(), 1u);
    EXPECT_EQ(noFim, QStringLiteral("Decorrido 00:00:04"));  // while the run's message is up
    EXPECT_FALSE(janela->lblTempo->isVisible());             // idle again

    // The longest texts of both labels fit, side by side.
    janela->SetLabelCaption(QStringLiteral("Convertendo Grupos de produtos - Registro 999.999 de 999.999"));
    // The widest elapsed and remaining values, with the longest caption in lblInfo, must still fit
    // whole, stay clear of lblInfo, end flush with the gauge's right edge and sit above it.
    janela->lblTempo->setText(QStringLiteral("Decorrido 99:59:59 · faltam cerca de 99:59:59"));
    EXPECT_GE(janela->lblTempo->width(), janela->lblTempo->sizeHint().width());
    EXPECT_FALSE(janela->lblInfo->geometry().intersects(janela->lblTempo->geometry()));
    EXPECT_EQ(janela->lblTempo->geometry().right(), janela->Barra->geometry().right());
    EXPECT_LT(janela->lblTempo->geometry().bottom(), janela->Barra->geometry().top());
}

// A run of several tables: each table's pace is its own.
TEST(RunClock, EachTableIsJudgedByItsOwnRows)
{
    // The clock on its own: every call takes the current time as an argument, so each step below
    // sets it directly.
    TRunClock relogio;
    relogio.Start(0s);
    struct Passo {
        const char* Nome;
        std::chrono::nanoseconds Agora;
        bool NovaTabela;
        int Maximo;
        int Progresso;
        QString Texto;
    };
    // Traces: at 30 s the first table, begun at 10 s, has done 20 rows in 20 s, so 80 left take 80
    // s, 00:01:20; at 43 s the second, judged from its 300 rows at 41 s, did 200 rows in 2 s, so
    // 500 left take 5 s; at 43.5 s, 249 rows in 2.5 s leave 451 rows, about 4.5 s, shown as 5.
    const Passo passos[] = {
        {"antes da primeira tabela", 5s, false, 0, 0, QStringLiteral("Decorrido 00:00:05")},
        {"primeira tabela, lenta", 10s, true, 100, 0, QStringLiteral("Decorrido 00:00:10")},
        {"menos de um segundo dela", 10500ms, false, 100, 10, QStringLiteral("Decorrido 00:00:10")},
        {"20 linhas em 20 s", 30s, false, 100, 20, QStringLiteral("Decorrido 00:00:30 · faltam cerca de 00:01:20")},
        {"o fim dela", 40s, false, 0, 0, QStringLiteral("Decorrido 00:00:40")},
        // the second table's maximum and first rows fell between two looks
        {"segunda tabela, rápida", 41s, true, 1000, 300, QStringLiteral("Decorrido 00:00:41")},
        {"100 linhas por segundo", 43s, false, 1000, 500,
         QStringLiteral("Decorrido 00:00:43 · faltam cerca de 00:00:05")},
        {"arredonda para cima", 43s + 500ms, false, 1000, 549,
         QStringLiteral("Decorrido 00:00:43 · faltam cerca de 00:00:05")},
        {"uma terceira do mesmo tamanho, sem ver o máximo mudar", 50s, false, 1000, 100,
         QStringLiteral("Decorrido 00:00:50")},
        {"e seu ritmo", 52s, false, 1000, 300, QStringLiteral("Decorrido 00:00:52 · faltam cerca de 00:00:07")},
    };
    // The step at 50 s expects a fall in progress, from 549 to 100 under the same maximum, to
    // restart the pace as NewTable does: at 52 s, 200 rows in 2 s leave 700 rows, 7 s.
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.Nome);
        if (p.NovaTabela)
            relogio.NewTable();
        relogio.Gauge(p.Agora, p.Maximo, p.Progresso);
        EXPECT_EQ(relogio.Text(p.Agora), p.Texto);
    }
    // 400000 s is 111 h 6 min 40 s: hours are not wrapped at 24 nor held to two digits.
    EXPECT_EQ(TRunClock::Format(400000s), QStringLiteral("111:06:40"));
    relogio.Stop();
    // Once stopped, elapsed reads zero whatever time is passed.
    EXPECT_EQ(relogio.Text(60s), QStringLiteral("Decorrido 00:00:00"));
}
