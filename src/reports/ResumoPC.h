#pragma once

// The window that edits the slip-body models: a statement text with customer
// variables, measured against every slip layout as it is typed, or a picture
// kept beside the program. The print-type dialog opens it to configure the body
// of the slips it prints.

#include "ResumoPcClass.h"

#include <QDialog>
#include <QList>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QWidget;

class TFormResumoPC : public QDialog
{
public:
    explicit TFormResumoPC(QWidget *parent = nullptr);

    // The list position shown on the first load (the opener's choice).
    void definirPosicao(int posicao) { m_posicaoInicial = posicao; }
    int posicao() const;
    // The model at the list position: id 0 when there is none.
    struct Modelo
    {
        QString nome;
        int tipo = 0;
        int id = 0;
    };
    Modelo modelo(int posicao) const;
    // Loads the models and shows the selected one (what showing the window does).
    void preparar();
    // The picture file of a model name, in the program's folder.
    static QString arquivoImagem(const QString &nome);

    QComboBox *CBModelo;
    QPushButton *btNovoTexto;
    QPushButton *btNovaImagem;
    QPushButton *btRenomear;
    QPushButton *btSalvar;
    QPushButton *btExcluir;
    QPushButton *btFechar;
    QTabWidget *abas;
    QWidget *tabModeloAtual;
    QWidget *tabTodos;
    QPlainTextEdit *MemoPrestacao;
    QComboBox *CbVariaveis;
    QCheckBox *chCaixaAlta;
    QCheckBox *chMaisColunas;
    QPushButton *btSequencial;
    QLabel *lbLimite;
    QComboBox *CbTipoBoleto;
    QLabel *lbLinhasNormal;
    QLabel *lbTextoNormal;
    QLabel *lbLinhasReduzida;
    QLabel *lbTextoReduzida;
    QLabel *lbAlerta;
    QLabel *imgAviso;
    QLabel *imgCruz;
    QLabel *lbTodos;
    QTableWidget *tabela;
    QLabel *imagem;
    QGroupBox *grupoNovaImagem;
    QPushButton *btFormatarImagem;
    QPushButton *btSelecionarImagem;
    // Menu "Relatórios": the statement text from the saved report selection.
    QMenuBar *menu;
    QAction *acAdicionarSelecao;
    QAction *acConfigurarSelecao;
    QStatusBar *status;
    QLabel *painelTotal;
    QLabel *painelPosicao;
    QTimer timer;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool carregarModelos();
    bool modeloDeTexto(int posicao) const;
    void mostrarModelo();
    void modoTexto(bool texto);
    void trocarModelo(int posicao);
    void perguntarSalvarAnterior();
    bool salvarTexto(int posicao);
    void novoModelo(int tipo);
    void renomear();
    void excluir();
    void adicionarSelecao();
    void configurarSelecao();
    void selecionarImagem();
    void carregarImagem();
    void textoAlterado();
    void atualizarCapacidades();
    void atualizarAlerta();
    void atualizarTabela();
    void atualizarStatus();
    void definirLimite();
    void caixaAlta(bool marcado);
    void maisColunas(bool marcado);
    // Asks for a name until it is free; nullopt when the answer is blank or cancelled.
    std::optional<QString> pedirNome(const QString &titulo, const QString &atual);
    bool nomeEmUso(const QString &nome) const;
    QStringList executar(TKxParams params, QStringList (TResumoPc::*operacao)(const TKxParams &));

    TResumoPc m_dados;
    QList<Modelo> m_modelos;
    QStringList m_textos;
    // The selection's text, made once and reused while the window lives.
    QString m_textoRelatorio;
    int m_posicaoInicial = 0;
    bool m_carregado = false;
    int m_anterior = -1;
    int m_limite = 70;
    bool m_quebrando = false;
    bool m_trocando = false;
};
