#pragma once

// The main window over a Santander CNAB 400 account of "Emissão" 1: the bank numbers
// its slips. Charges are issued by the program's own issuing code, sent by the
// remittance from its menu, and answered by return lines the bank writes with its
// own number at 63-70 and the company's fields (38-62, the seu número at 117-126)
// as the remittance wrote them, read through the return dialog.

#include "JanelaRemessa.h"
#include "PrincipalAberto.h"
#include "GravarJanela.h"

#include "../../bankfiles/support/ArquivosRetorno.h"
#include "ArqRetorno.h"
#include "CobrancaClass.h"
#include "KxXmlPadrao.h"
#include "kxxml.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

// Santander's check digit of the 7-digit number: modulo 11, weights 2 to 9 from
// the right; a remainder of 0 or 1 gives 0.
inline QByteArray digitoSantander(const QByteArray &numero)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        soma += (numero.at(i) - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return QByteArray::number(resto < 2 ? 0 : 11 - resto);
}

// The bank's number as Santander writes it at 63-70: 7 digits and the digit.
inline QByteArray numeroSantander(int sequencia)
{
    const QByteArray n = QByteArray::number(sequencia).rightJustified(7, '0');
    return n + digitoSantander(n);
}

// One detail of the remittance the program wrote, at Santander's positions.
struct DetalheRemessa
{
    QByteArray usoEmpresa; // 38-62
    QByteArray numero;     // 63-70
    QByteArray comando;    // 109-110
    QByteArray seuNumero;  // 111-120
};

class SantanderNumera : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        // the account editor's defaults for Santander: the bank numbers the slips
        exec(QStringLiteral("UPDATE CONTA_BANCO SET ST_BANCO_CB='033', ST_DESCRICAO_CB='Santander', "
                            "ST_AGENCIABANCO_CB='0123-4', ST_CONTA_CB='13001234-5', ST_CODIGOACENTE_CB='1234567', "
                            "ST_CARTEIRA_CB='101', ST_CAMPOEXTRA_CB='00', NM_EMISSAO_CB=1, NM_CNAB_CB=400 "
                            "WHERE ID_CONTA_CB=%1")
                 .arg(idConta));
        cliente = sacado(QStringLiteral("Fulano"));
    }

    // A charge of 150,00 due 10/04/2024 issued by the program's own issuing code, on
    // the bank-numbered account unless another is given.
    int emitida(int naConta = 0)
    {
        TCobranca cobrancas;
        TKxParams p = cobrancas.gerarBoletoGp(usuarioGlobal);
        p.SetParam(QStringLiteral("IdSacado"), QString::number(cliente));
        p.SetParam(QStringLiteral("idContaBanco"), QString::number(naConta ? naConta : idConta));
        p.SetParam(QStringLiteral("flStatus"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("dtVencimento"), QStringLiteral("10/04/2024"));
        p.SetParam(QStringLiteral("valor"), QStringLiteral("150,00"));
        const QStringList r = cobrancas.gerarBoleto(p.CheckParams());
        EXPECT_EQ(r.value(0), QStringLiteral("id_retorno=-1")) << r.join(QLatin1Char('|')).toStdString();
        return valor(QStringLiteral("SELECT MAX(ID_RECEBIMENTO_RECB) FROM RECEBIMENTO")).toInt();
    }

    // The menu action on these charges, its question answered Yes when it asks one.
    void noMenu(const QList<int> &ids, const char *acao, bool pergunta)
    {
        carregarTodas();
        marcar(ids);
        ScriptedDialogs::current().reset();
        if (pergunta)
            ScriptedDialogs::current().answer(Dialogs::Yes);
        acionar(QLatin1String(acao));
    }

    // A remittance generated from its menu entry; its details.
    QList<DetalheRemessa> remessa()
    {
        const QString pasta = pastas.filePath(QString::number(++remessas));
        QDir().mkpath(pasta);
        AoAbrir aberto("TFormGerarRemessa",
                       std::function<void(QDialog *)>([&](QDialog *d) { JanelaRemessa::gerar(d, pasta); }));
        acionar(QStringLiteral("Gerarremessa2Click"));
        EXPECT_TRUE(aberto.visto);
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        EXPECT_EQ(arquivos.size(), 1) << ScriptedDialogs::current().texts().join(QLatin1Char('|')).toStdString();
        QFile f(QDir(pasta).filePath(arquivos.value(0)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<DetalheRemessa> detalhes;
        for (const QByteArray &linha : f.readAll().split('\n'))
            if (linha.startsWith('1'))
                detalhes << DetalheRemessa{linha.mid(37, 25), linha.mid(62, 8), linha.mid(108, 2), linha.mid(110, 10)};
        return detalhes;
    }

    // The detail of the remittance for the charge (its id in the company's field).
    static DetalheRemessa daCobranca(const QList<DetalheRemessa> &detalhes, int id)
    {
        for (const DetalheRemessa &d : detalhes)
            if (d.usoEmpresa.trimmed() == QByteArray::number(id))
                return d;
        ADD_FAILURE() << "charge " << id << " not in the remittance";
        return {};
    }

    // Santander's return line answering that detail: the bank's number at 63-70 and
    // again at 127-134, the company's fields given back at 38-62 and 117-126, the
    // occurrence at 109-110 dated 16/03/2024; a payment of `pago` cents credited on
    // 18/03/2024 with a tariff of 2,50.
    static QByteArray linha(const DetalheRemessa &enviado, const QByteArray &numero, const char *codigo,
                            qint64 pago = 0)
    {
        LinhaFixa l(400);
        l.em(1, "1")
            .em(38, enviado.usoEmpresa)
            .em(63, numero)
            .em(109, codigo)
            .em(111, "160324")
            .em(117, enviado.seuNumero)
            .em(127, numero)
            .em(135, "00")
            .valor(153, 13, 15000)
            .valor(176, 13, pago ? 250 : 0)
            .valor(254, 13, pago)
            .em(296, pago ? "180324" : "000000");
        return l;
    }

    // The return file read and settled from the menu's return dialog: each row's message.
    QStringList retorno(const QString &nome, const QList<QByteArray> &detalhes, QString *resumo = nullptr)
    {
        QDir(programa.path()).mkpath(QStringLiteral("retornos"));
        QList<QByteArray> linhas{Cnab400::cabecalho("033", "160324")};
        linhas << detalhes << Cnab400::fim();
        const QString arquivo = gravarArquivo(programa.filePath(QStringLiteral("retornos")), nome, linhas);
        QStringList mensagens;
        AoAbrir aberto("TFormArqRetorno", std::function<void(TFormArqRetorno *)>([&](TFormArqRetorno *d) {
                           ScriptedDialogs::current().answer(arquivo);
                           d->Button1->click();
                           d->Button2->click();
                           if (resumo)
                               *resumo = ScriptedDialogs::current().lastText();
                           for (int i = 0; i < d->ListView1->topLevelItemCount(); ++i)
                               mensagens << d->ListView1->topLevelItem(i)->text(3);
                           gravarJanela(*d, QStringLiteral("retorno-numero-do-banco-%1").arg(nome));
                           d->reject();
                       }));
        acionar(QStringLiteral("ArqRetornoClick"));
        EXPECT_TRUE(aberto.visto);
        return mensagens;
    }

    // "status/remittance status/bank's number" of the charge.
    QString guardado(int id)
    {
        return valor(QStringLiteral("SELECT FL_STATUS_RECB || '/' || FL_REMESSASTATUS_RECB || '/' || "
                                    "COALESCE(ST_DOCUMENTOEX_RECB, '') FROM RECEBIMENTO WHERE ID_RECEBIMENTO_RECB=%1")
                         .arg(id));
    }

    int auditoria(const QString &inicio)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD STARTING WITH '%1'")
                         .arg(inicio))
            .toInt();
    }

    TKxXmlPadrao biblioteca;
    kxxml::Instalacao instalacao{&biblioteca};
    QTemporaryDir pastas;
    int remessas = 0;
    int cliente = 0;
};

