#pragma once

// Our document library: keeps the open document in memory, numbers slips through
// the bank rules and gives the document as XML. A remittance (kind 12) comes out as
// the bank's CNAB file; slips, carnets, receipts, statements, labels and letters go
// to the print preview, a printer or a PDF file, as the document's variables
// "saida" and "arquivopdf" say (SaidaDocumento).

#include "NumeracaoBoleto.h"
#include "kxxml.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <memory>
#include <optional>

class TKxXmlPadrao : public TKxXml
{
public:
    using Variaveis = QList<QPair<QString, QString>>;

    static constexpr int TipoRemessa = 12;

    struct Item
    {
        Variaveis variaveis;
        std::optional<TKxBoleto> dadosBoleto;
        std::optional<TBoletoNumerado> boleto;
    };

    struct Documento
    {
        int tipo = 0;
        int opcao = 0;
        QString logo;
        Variaveis globais;
        Variaveis imagens;
        QList<Item> itens;
        Item atual; // the item being built
    };

    void Nova(int tipo, int opcao, const QString &logo) override;
    void SetGlobalVar(const QString &nome, const QString &valor) override;
    void SetVar(const QString &nome, const QString &valor) override;
    void SetPngVar(const QString &nome, const QString &arquivo) override;
    QString AdicionarBoleto(const TKxBoleto &boleto) override;
    void Adicionar() override;
    QString ObterXML() override;
    void Visualizar() override;
    void Fim() override;
    // Opens the editing window the program installed (kxxml::instalarEditorRtf).
    QString RTFEditor(const QString &texto, const QString &variaveis) override;
    QString HintParaHomologacao(const QString &banco, const QString &conta,
                                const QString &digitoConta, const QString &codigoCedente,
                                const QString &agencia, const QString &digitoAgencia,
                                const QString &campoExtra, const QString &carteira) override;
    QString getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                   const QString &codigoExtra, bool primeiraDe400,
                                   bool primeiraDe120, int reservado) override;
    QString getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                 const QString &codigoExtra, bool primeiraDe400,
                                 bool primeiraDe120, int reservado) override;
    // One reading per line, the bank's reading found once per file.
    std::unique_ptr<TKxLeitorNumeros> leitorNumerosCnab(const QString &banco, const QString &codigoExtra,
                                                        bool primeiraDe400, bool primeiraDe120,
                                                        const QByteArray &cabecalho) override;

    // The output of documents that name none in "saida" / "arquivopdf" (a
    // process that must never show a window sets "pdf"). Empty: the preview.
    static void definirSaidaPadrao(const QString &saida, const QString &arquivoPdf = QString());

    // The open document, or null.
    const Documento *documento() const { return m_documento.get(); }
    // The file the last remittance or PDF was written to.
    QString ultimoArquivo() const { return m_ultimoArquivo; }
    // Every PDF this library wrote, in order.
    const QStringList &arquivosPdf() const { return m_arquivosPdf; }

private:
    void produzir(const Documento &documento);

    std::unique_ptr<Documento> m_documento;
    QString m_ultimoArquivo;
    QStringList m_arquivosPdf;
};
