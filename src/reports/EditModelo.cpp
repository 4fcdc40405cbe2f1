/*
 * Edits one letter model held in TModeloTexto. carregar fills the fields from the model with
 * idModelo, or from the model serving an application when idModelo is 0, so idModelo must be set
 * before calling it. The text is kept in m_texto in its stored form and shown read-only through
 * HexRtfToText; only editarTexto changes it. salvar writes the fields, then the application link,
 * and closes with result 1; Cancelar closes with 2.
 */
#include "EditModelo.h"

#include "KxUteis.h"
#include "ModelosCarta.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormEditModelo::TFormEditModelo(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Editar Modelo"));
    edNome = new QLineEdit(this);
    edTitulo = new QLineEdit(this);
    edSubTitulo = new QLineEdit(this);
    memoTexto = new QPlainTextEdit(this);
    memoTexto->setReadOnly(true);
    CLBUsarEm = new QListWidget(this);
    for (const QString &aplicacao : ModelosCarta::aplicacoes()) {
        auto *item = new QListWidgetItem(aplicacao, CLBUsarEm);
        // Every application from ModelosCarta::aplicacoes is listed unchecked; carregar then
        // checks one.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    btEditarTexto = new QPushButton(QStringLiteral("Editar Texto"), this);
    btSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome Referencia"), edNome);
    campos->addRow(QStringLiteral("Titulo"), edTitulo);
    campos->addRow(QStringLiteral("Sub-Titulo"), edSubTitulo);
    campos->addRow(QStringLiteral("Usar em"), CLBUsarEm);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btEditarTexto);
    botoes->addStretch();
    botoes->addWidget(btSalvar);
    botoes->addWidget(btCancelar);
    auto *geral = new QVBoxLayout(this);
    geral->addLayout(campos);
    geral->addWidget(memoTexto, 1);
    geral->addLayout(botoes);

    // At most one application: checking one unchecks the others.
    connect(CLBUsarEm, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_marcando && item->checkState() == Qt::Checked)
            marcar(item->text());
    });
    connect(btEditarTexto, &QPushButton::clicked, this, [this] { editarTexto(); });
    connect(btSalvar, &QPushButton::clicked, this, [this] { salvar(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(2); });
}

void TFormEditModelo::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Focus is set once the dialog is showing, so the title field gets it rather than the first
    // field.
    edTitulo->setFocus();
}

void TFormEditModelo::carregar(const QString &aplicacao)
{
    TDadosModelo m;
    // When no row exists for the id, the fields keep TDadosModelo's defaults. A zero id is
    // resolved by application, and idModelo takes the id found.
    if (idModelo != 0) {
        m_modelos.listarModelos(idModelo);
        if (!m_modelos.Eof()) {
            m.id = idModelo;
            m.nome = m_modelos.AsString(QStringLiteral("ST_NOME_MOD"));
            m.titulo = m_modelos.AsString(QStringLiteral("ST_TITULO_MOD"));
            m.subtitulo = m_modelos.AsString(QStringLiteral("ST_SUBTITULO_MOD"));
            m.texto = m_modelos.AsString(QStringLiteral("ST_TEXTO_MOD"));
            m.aplicacao = m_modelos.AsString(QStringLiteral("ST_APLICACAO_MOA"));
        }
    } else {
        m = m_modelos.modeloPorAplicacao(aplicacao);
        idModelo = m.id;
    }
    edNome->setText(m.nome);
    edTitulo->setText(m.titulo);
    edSubTitulo->setText(m.subtitulo);
    m_texto = m.texto;
    memoTexto->setPlainText(KxUteis::HexRtfToText(m_texto));
    // A blank application checks "Nenhum". The match ignores case, and a name not in the list
    // leaves every item unchecked.
    marcar(m.aplicacao.trimmed().isEmpty() ? QStringLiteral("Nenhum") : m.aplicacao.trimmed());
}

void TFormEditModelo::marcar(const QString &aplicacao)
{
    m_marcando = true;
    for (int i = 0; i < CLBUsarEm->count(); ++i) {
        QListWidgetItem *item = CLBUsarEm->item(i);
        item->setCheckState(item->text().compare(aplicacao, Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked);
    }
    m_marcando = false;
}

QString TFormEditModelo::aplicacaoMarcada() const
{
    QString marcada;
    // When several items are checked, the last one wins, though marcar keeps at most one checked.
    for (int i = 0; i < CLBUsarEm->count(); ++i)
        if (CLBUsarEm->item(i)->checkState() == Qt::Checked)
            marcada = CLBUsarEm->item(i)->text();
    return marcada;
}

void TFormEditModelo::editarTexto()
{
    const QStringList variaveis = ModelosCarta::variaveisAplicacao(aplicacaoMarcada());
    QString editado;
    // The editor offers the variables of the checked application, and whatever it returns in
    // editado replaces m_texto.
    m_modelos.editarTexto(idModelo, true, m_texto, &variaveis, editado);
    m_texto = editado;
    memoTexto->setPlainText(KxUteis::HexRtfToText(m_texto));
}

void TFormEditModelo::salvar()
{
    // A blank name skips writing the name, title and subtitle; the application link is still
    // saved.
    if (!edNome->text().trimmed().isEmpty()) {
        m_modelos.gravarCampoModelo(idModelo, QStringLiteral("ST_NOME_MOD"), edNome->text());
        m_modelos.gravarCampoModelo(idModelo, QStringLiteral("ST_TITULO_MOD"), edTitulo->text());
        m_modelos.gravarCampoModelo(idModelo, QStringLiteral("ST_SUBTITULO_MOD"), edSubTitulo->text());
    }
    // "Nenhum" has no row of its own: the model's old link is released instead.
    const QString aplicacao = aplicacaoMarcada();
    // The last entry of aplicacoes is taken as "Nenhum". When nothing is checked, the link is left
    // as it was.
    if (aplicacao == ModelosCarta::aplicacoes().last())
        m_modelos.liberarAplicacao(idModelo);
    else if (!aplicacao.isEmpty())
        m_modelos.definirAplicacao(aplicacao, idModelo);
    done(1);
}
