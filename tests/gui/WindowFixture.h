#pragma once
// The main window, shown on the test's platform (offscreen or a real X
// server), with recorders in place of its message boxes and file dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "gui/TelaPrincipal.h"
#include "support/Fixtures.h"
#include "support/RecordingUi.h"

inline const QString kCaminhoVazio = QStringLiteral("O caminho do banco de dados está vazio!");
inline const QString kSemConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é válido! ");
inline const QString kSucesso = QStringLiteral("Conversão concluída com sucesso!");
inline const QString kErro = QStringLiteral("Ocorreu um erro durante a conversão! Motivo: ");

// The window with a look into each "process pending messages" of a run.
class Janela : public TFPrincipal {
public:
    std::function<void()> AoProcessar;
    void ProcessMessages() override
    {
        TFPrincipal::ProcessMessages();
        if (AoProcessar)
            AoProcessar();
    }
};

class JanelaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        janela = std::make_unique<Janela>();
        janela->SetExibeMensagem([this](TMsgDlgType tipo, const QString& texto) {
            caixas.push_back({tipo, texto});
            rotulosNasCaixas.push_back(janela->lblInfo->text());
        });
        janela->SetEscolheArquivo([this](const QString& pasta, const QString& filtro) {
            pedidos.push_back({pasta, filtro});
            if (respostas.empty())
                return QString();
            const QString r = respostas.front();
            respostas.erase(respostas.begin());
            return r;
        });
        // The system's browser and file manager are never started: the addresses are kept.
        janela->SetAbreUrl([this](const QUrl& url) {
            enderecos.push_back(url);
            return abreEnderecos;
        });
        // The questions ("Parar a conversão?") are kept and answered as the test says.
        janela->SetPergunta([this](const QString& texto) {
            perguntas.push_back(texto);
            return respostaDaPergunta;
        });
        janela->SetEscolhePasta([this](QWidget*, const QString& inicio) {
            pastasIniciais.push_back(inicio);
            return pastaEscolhida;
        });
        janela->SetPerguntaApagar([this](const TRowsToDelete& linhas) {
            perguntasApagar.push_back(linhas.Question());
            return respostaApagar;
        });
        janela->show();
    }
    void TearDown() override
    {
        if (FPrincipal == janela.get())
            FPrincipal = nullptr;
    }

    void Escolhe(QPushButton* botao, const QString& arquivo)
    {
        respostas.push_back(arquivo);
        botao->click();
    }
    void GruposNaOrigem(int quantos)
    {
        for (int i = 1; i <= quantos; ++i)
            TestDatabases::Exec(dbs.Origem,
                                QStringLiteral("INSERT INTO GRUPO_PRODUTOS VALUES ('G%1', 'Grupo %1')").arg(i));
        dbs.Origem.Close();
    }
    void EscolheOsDois()
    {
        Escolhe(janela->btnAbrirOrigem, dbs.SourcePath);
        Escolhe(janela->btnAbrirVantoro, dbs.DestPath);
    }
    std::vector<QString> Textos(TMsgDlgType tipo) const
    {
        std::vector<QString> out;
        for (const auto& c : caixas)
            if (c.Type == tipo)
                out.push_back(c.Text);
        return out;
    }
    std::vector<bool> Habilitados() const
    {
        return {janela->btnAbrirOrigem->isEnabled(), janela->btnAbrirVantoro->isEnabled(),
                janela->btnConverter->isEnabled(), janela->btnSair->isEnabled(),
                janela->gbxTabelasConverter->isEnabled()};
    }

    TestDatabases dbs;
    std::unique_ptr<Janela> janela;
    std::vector<RecordingUi::Message> caixas;
    std::vector<QString> rotulosNasCaixas;  // what the label showed while each box was up
    struct Pedido {
        QString Pasta;
        QString Filtro;
    };
    std::vector<Pedido> pedidos;
    std::vector<QString> respostas;
    std::vector<QUrl> enderecos;  // what the window asked the system to open
    bool abreEnderecos = true;    // the system's answer
    std::vector<QString> pastasIniciais;
    std::vector<QString> perguntas;        // the questions asked, in order
    bool respostaDaPergunta = true;        // "Sim"
    QString pastaEscolhida;                // the answer of the folder chooser
    std::vector<QString> perguntasApagar;  // the questions about destination rows a run would delete
    bool respostaApagar = true;            // their answer
};

// Runs `oQue` on the modal dialog once one is up, then closes it whatever
// happened (the run before it processes events too, so this waits for it).
inline void QuandoModal(const std::function<void(QWidget*)>& oQue)
{
    QTimer::singleShot(10, [oQue] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QuandoModal(oQue);
            return;
        }
        oQue(modal);
        if (auto* dialogo = qobject_cast<QDialog*>(modal); dialogo && dialogo->isVisible())
            dialogo->reject();
    });
}

inline const std::vector<bool> kTodosHabilitados(5, true);
inline const std::vector<bool> kTodosDesabilitados(5, false);
