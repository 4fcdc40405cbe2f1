// "Exportar cobranças": the marked charges written by a layout of the user's.

#include "Principal.h"

#include "CobrancaClass.h"
#include "Dialogs.h"
#include "ExportacaoCobrancas.h"
#include "ExportarCobs.h"
#include "MarcacaoCobrancas.h"
#include "Errors.h"
#include "PrincipalUteis.h"
#include "Win1252.h"

#include <QDir>
#include <QSaveFile>

void TFormPrincipal::Exportarcobranas1Click()
{
    if (contarCobrancasMarcadas() == 0) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
        return;
    }
    TFormExportarCobs dialogo(this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    layoutExportacao = dialogo.layout;
    arquivoExportacao = dialogo.arquivo;
    exportarCobrancas();
}

void TFormPrincipal::exportarCobrancas()
{
    if (!Principal::temAcesso(75)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    // The file goes on to others: each charge and its customer as stored now, not
    // as the list read them before another clerk's (or this clerk's) correction.
    QList<_TDado> dados;
    QStringList excluidas;
    QDate inicio, fim;
    const QList<_TDado> marcadas = MarcacaoCobrancas::marcadas(*modeloCobrancas, dadosCobrancas());
    QList<int> ids;
    ids.reserve(marcadas.size());
    for (const _TDado &lida : marcadas)
        ids << lida.idRecebimento;
    const QHash<int, _TDado> gravadas = TCobranca::lerGravadas(nullptr, ids);
    for (const _TDado &lida : marcadas) {
        const auto lidaAgora = gravadas.constFind(lida.idRecebimento);
        if (lidaAgora == gravadas.cend()) {
            excluidas << TCobranca::avisoSemBoleto(lida.idRecebimento, QStringLiteral("excluída"));
            continue;
        }
        _TDado gravada = *lidaAgora;
        TCobranca::copiarCedente(lida, gravada);
        const QDate vencimento = QDate::fromString(gravada.vencimento, QStringLiteral("dd/MM/yyyy"));
        if (vencimento.isValid()) {
            if (!inicio.isValid() || vencimento < inicio)
                inicio = vencimento;
            if (!fim.isValid() || vencimento > fim)
                fim = vencimento;
        }
        dados << std::move(gravada);
    }
    if (dados.isEmpty()) {
        Dialogs::information(QStringLiteral("Nenhuma cobrança marcada."));
        return;
    }

    Principal::progresso().definirTotal(dados.size());
    ExportacaoCobrancas::Exportacao exportacao(QDir(ExportacaoCobrancas::pastaLayouts()).filePath(layoutExportacao));
    exportacao.progresso = [](int n) {
        Principal::atualizarProgresso(n);
        Principal::desenharProgresso();
    };
    try {
        const QString texto = exportacao.exportar(dados, inicio, fim);
        // the whole file or none
        QSaveFile arquivo(arquivoExportacao);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Win1252::fromUnicode(texto)) < 0
            || !arquivo.commit())
            throw KxError(QStringLiteral("Não foi possível gravar o arquivo ")
                          + QDir::toNativeSeparators(arquivoExportacao) + QStringLiteral("."));
        QString aviso = QStringLiteral("Cobranças exportadas com sucesso.");
        if (!excluidas.isEmpty())
            aviso += QStringLiteral("\r\nNão foram exportadas, pois foram excluídas:\r\n") + excluidas.join(QStringLiteral("\r\n"));
        Dialogs::information(aviso);
    } catch (const std::exception &erro) {
        Dialogs::error(QString::fromUtf8(erro.what()));
    }
    Principal::atualizarProgresso(0);
    Principal::desenharProgresso();
}
