#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSettings>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "base/ConversionUi.h"
#include "base/StringList.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "gui/OptionsDialog.h"
#include "gui/RunClock.h"
#include "run/SafetyCopy.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TResultsDialog;
struct TConversionResult;

// The program's one window: the operator chooses the source and destination
// database files and the tables to convert, and starts the run. It owns both
// connections and shows the run's progress on its gauge and label.
class TFPrincipal : public QWidget, public ConversionUi {
    Q_OBJECT

public:
    // Shows a modal box of the given kind with one OK button.
    using TExibeMensagem = std::function<void(TMsgDlgType tipo, const QString& texto)>;
    // Lets the operator choose a file: the full path, or the empty text when cancelled.
    using TEscolheArquivo = std::function<QString(const QString& pastaInicial, const QString& filtro)>;
    // Shows a run's error too long for a message box (its first line the summary, a list after it).
    using TExibeLista = std::function<void(const QString& texto)>;
    // The moment now, for the repaint pace and the run's times.
    using TRelogio = std::function<std::chrono::nanoseconds()>;
    // Lets the operator choose a folder: its path, or the empty text when cancelled.
    using TEscolhePasta = TOptionsDialog::TChooseFolder;
    // Asks a question with the buttons "Sim" and "Não": true for "Sim".
    using TPergunta = std::function<bool(const QString& texto)>;
    // Hands an address to the system (the report's page to the browser, its
    // folder to the file manager); false when nothing took it.
    using TAbreUrl = std::function<bool(const QUrl& url)>;
    // Asks whether a run may delete the destination rows no source row writes
    // again; true: "Sim".
    using TPerguntaApagar = std::function<bool(const TRowsToDelete& linhas)>;

    // A run's error with more lines than this goes to the list dialog instead of a box.
    static constexpr int kLinhasNumaCaixa = 8;

    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // Controls, as the window's description names them.
    QLabel* lblInfo;
    QLabel* Label3;
    QLabel* Label1;
    QProgressBar* Barra;
    QFrame* pnlCabecalho;
    QLabel* imgLogo;
    QLabel* imgComp;
    QLabel* Label2;
    QLineEdit* edtCaminhoBDOrigem;
    QPushButton* btnAbrirOrigem;
    QPushButton* btnAbrirVantoro;
    QLineEdit* edtCaminhoBDDestino;
    QPushButton* btnConverter;
    QPushButton* btnSair;
    QGroupBox* gbxTabelasConverter;
    QCheckBox* chkClientes;
    QCheckBox* chkFornecedores;
    QCheckBox* chkProdutos;
    QCheckBox* chkGruposProdutos;
    // Not in the window's description: where the copy of the destination
    // made before the last run is (the whole path in its tooltip).
    QLabel* lblCopiaSeguranca;
    // Not in the window's description: during a run, beside the gauge, the
    // time since the run began and about how long the gauge's table still needs.
    QLabel* lblTempo;
    // Not in the window's description: left of "Converter", enabled only
    // during a run: asks, then stops the run at its next row.
    QPushButton* btnParar;
    // Not in the window's description: left of "Converter", the choices of a
    // run beyond the tables (TRunOptions), in a dialog of their own.
    QPushButton* btnOpcoes;
    // Not in the window's description: right of the destination's caption,
    // the choices of "Opções" that differ from the program's; empty when none does.
    QLabel* lblOpcoes;

    // The connections; each transaction is its connection's default one.
    TIBDatabase ibdOrigem;
    TIBTransaction ibtTransacaoOrigem;
    TIBDatabase ibdVantoro;
    TIBTransaction ibtTransacaoVantoro;

    void btnAbrirOrigemClick(QObject* Sender);
    void btnAbrirVantoroClick(QObject* Sender);
    void btnConverterClick(QObject* Sender);
    void btnSairClick(QObject* Sender);
    // "Parar": asks, and when the answer is "Sim" stops the run at its next
    // row (the run rolls back what it had not committed and says so).
    void btnPararClick(QObject* Sender);
    // Shows the dialog of the run's options; what its "OK" takes back counts from then on.
    void btnOpcoesClick(QObject* Sender);

    void DesabilitaBotoes();
    void HabilitaBotoes();
    bool VerificaCaminhoBDVazio();
    bool VerificaConexaoBD();
    // Before a run of some table: a source was chosen and opens (attached
    // here unless anexa is false: the run copies it, and says itself when the
    // copy does not open); otherwise a box says why and false.
    bool VerificaOrigem(bool anexa = true);
    void pIniciaListaParametros(TStringList& MParams);
    void pCarregaParametros(TStringList& MParams);
    // The parameter names of the ticked tables, in run order.
    QStringList TabelasMarcadas() const;

    // The general error report: an error box with the failure's text.
    void PMostraExcecao(const std::exception& e);

    // How message boxes are shown and files chosen (tests put recorders here).
    void SetExibeMensagem(TExibeMensagem exibe);
    void SetEscolheArquivo(TEscolheArquivo escolhe);
    void SetExibeLista(TExibeLista exibe);
    void SetRelogio(TRelogio relogio);
    void SetEscolhePasta(TEscolhePasta escolhe) { FEscolhePasta = std::move(escolhe); }
    void SetAbreUrl(TAbreUrl abre);
    void SetPergunta(TPergunta pergunta) { FPergunta = std::move(pergunta); }
    // Empty: the window's own question (TDeletionQuestion).
    void SetPerguntaApagar(TPerguntaApagar pergunta) { FPerguntaApagar = std::move(pergunta); }

    // The run's options as "Opções" left them.
    const TRunOptions& Opcoes() const { return FOpcoes; }
    // Takes new options (and remembers them). A new code page for a destination
    // of no character set is what the destination is attached with: an attached
    // destination is opened again at once, as "Abrir" opens it.
    void SetOpcoes(const TRunOptions& opcoes);
    // The dialog of the last run's results while it is open; null otherwise.
    TResultsDialog* Resultados() const;
    // The filter of the file dialogs for one extension ("FDB", "FB").
    static QString FiltroArquivo(const QString& extensao);

    // From now on the window remembers in these settings the files it opened,
    // the tables ticked and the options. First it takes back what they hold:
    // the options and the boxes as they were, and each file is opened as
    // "Abrir" opens it when it is still there (a file that is gone leaves its
    // path box empty).
    void LembraEscolhas(std::unique_ptr<QSettings> preferencias);
    // Where the program keeps them: the user's settings of "Lavrantino" /
    // "Conversor Lavrantino" (the registry on Windows, a file under ~/.config elsewhere).
    static std::unique_ptr<QSettings> PreferenciasDoPrograma();

    // True while "Converter" runs a conversion.
    bool EmConversao() const { return FEmConversao; }
    // Puts the latest progress text and gauge values on the screen now.
    void PAtualizaTela();
    // The shortest time between two repaints of the label and the gauge during
    // a run (40 ms; 0 repaints on every row).
    void SetIntervaloPintura(std::chrono::nanoseconds intervalo) { FIntervaloPintura = intervalo; }

    // ConversionUi: the gauge and label keep their values here at once; the
    // widgets show them at most once per repaint interval during a run.
    void SetGaugeMaxValue(int value) override;
    int GaugeMaxValue() const override { return FGaugeMax; }
    void SetGaugeProgress(int value) override;
    int GaugeProgress() const override { return FGaugeProgress; }
    void SetLabelCaption(const QString& text) override;
    QString LabelCaption() const override { return FLabelCaption; }
    // Lets Qt handle its pending events (at most a thousand times a second).
    void ProcessMessages() override;
    void ShowMessage(TMsgDlgType type, const QString& text) override;
    // Before a run that writes empties anything: asks, when the destination
    // has rows the run would delete that no source row writes again. A dry
    // run only reports them.
    bool ConfirmDeletions(const TRowsToDelete& rows, bool dryRun) override;

protected:
    // Closing during a run asks as "Parar" does; "Sim" stops the run at its
    // next row (rolled back to its last commit and reported), and the window
    // closes after that. "Não" leaves the run and the window as they are.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A file dropped on a path box is opened as if "Abrir" had chosen it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PCriaControles();
    // Opens the file given, or when none the one the operator chooses.
    void PAbreBanco(TIBDatabase& banco, TIBTransaction& transacao, QLineEdit& caminho, const QString& extensao,
                    const QString& arquivo);
    void PAbreOrigem(const QString& arquivo);
    void PAbreDestino(const QString& arquivo);
    void PLembraArquivo(const QString& chave, const TIBDatabase& banco);
    void PLembraTabelas();
    void PLembraOpcoes();
    void PMostraOpcoes();
    // After a run: what it did, in a dialog over the window.
    void PMostraResultados(const TConversionResult& resultado);
    // "Desfazer a conversão": asks, lets go of the destination, puts the
    // copy back over it and opens it again as "Abrir" does; true when done.
    bool PDesfazer(const TSafetyCopy& copia, QString& texto);
    // The path box under a point of the window that takes a dropped file now, or none.
    QLineEdit* PCaminhoSoltavel(const QPoint& ponto) const;
    void PAbreSolto(QLineEdit* caminho, const QList<QUrl>& arquivos);
    void PTerminaConversao();
    // What an earlier run left on the window: its results, the label's and the copy's lines.
    void PLimpaStatus();
    // Shows now what the run does before its rows (the checks, a copy).
    void PMostraFase();
    void PMarcaTelaPendente();
    // Runs a click handler; a failure that escapes it goes to the general error report.
    void Protegido(const std::function<void()>& handler);

    TExibeMensagem FExibeMensagem;
    TEscolheArquivo FEscolheArquivo;
    TExibeLista FExibeLista;
    TRelogio FRelogioAgora;
    TEscolhePasta FEscolhePasta;
    TAbreUrl FAbreUrl;
    TPergunta FPergunta;
    TPerguntaApagar FPerguntaApagar;
    TRunOptions FOpcoes;
    QPointer<TResultsDialog> FResultados;
    // The destination's connection was detached for a dry run, which copies
    // its file: attaching writes to it. The next run that writes attaches it
    // again as "Abrir" does; "Abrir" itself starts afresh.
    bool FDestinoLiberado = false;
    std::unique_ptr<QSettings> FPreferencias;
    TRunClock FTempo;

    int FGaugeMax = 100;
    int FGaugeProgress = 0;
    QString FLabelCaption;
    bool FTelaPendente = false;
    QElapsedTimer FRelogio;
    QElapsedTimer FEventos;  // since Qt last handled its pending events during a run
    // The widgets follow the run at most this often: the label changes on every
    // row, and painting each of them would cost more than converting it.
    std::chrono::nanoseconds FIntervaloPintura = std::chrono::milliseconds(40);
    // Nanoseconds of the clock when the widgets last took the values; none before the first time.
    std::optional<qint64> FUltimaPintura;

    // "Parar" asks and stops the run through the run's own stop request.
    bool PPedeParada();

    bool FEmConversao = false;
    bool FFecharAposConversao = false;
    bool FCentralizada = false;
};

// The main window of the running program; null before start-up creates it.
extern TFPrincipal* FPrincipal;
