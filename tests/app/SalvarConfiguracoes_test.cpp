// "Salvar" of the settings dialog opened from the main window: the changed settings
// of the three stores and their audit lines are written together or not at all.

#include "support/PrincipalAberto.h"

#include "ConfiguracoesEx.h"

#include <QLabel>
#include <QTableWidget>

namespace {

class SalvarConfiguracoes : public PrincipalAberto
{
protected:
    void SetUp() override
    {
        PrincipalAberto::SetUp();
        for (int direito = 1; direito <= 81; ++direito)
            usuarioGlobal->setRight(direito, true);
        // a spread stored before: a save that is refused must not lose it
        exec(QStringLiteral("INSERT INTO EMPRESA_CONF (ID_EMPRESA_EMP, ST_NOME_CONF, ST_VALOR_CONF) "
                            "VALUES (1, 'boleto.spread', '2')"));
    }

    QString arquivo(const char *nome) const
    {
        QFile f(programa.filePath(QLatin1String(nome)));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // What the save reaches, store by store: EMPRESA_CONF, the columns of EMPRESA,
    // the settings store, the audit, the settings file, the companion's file.
    QStringList gravado()
    {
        return {valor(QStringLiteral("SELECT ST_VALOR_CONF FROM EMPRESA_CONF WHERE ST_NOME_CONF='boleto.spread'")),
                valor(QStringLiteral("SELECT COALESCE(FL_PRORATADIA_EMP, 0) || '|' || COALESCE(ST_RODAPE1_EMP, '') "
                                     "FROM EMPRESA")),
                coluna(QStringLiteral("SELECT ST_VARIAVEL_INI || '=' || ST_VAL_INI FROM ARQUIVO_INI WHERE "
                                      "ST_VARIAVEL_INI IN ('SHOWHINT', 'port') ORDER BY 1"))
                    .join(QLatin1Char(' ')),
                valor(QStringLiteral("SELECT COUNT(*) FROM AUDITORIA WHERE ST_TEXTO_AUD STARTING 'Configuração:'")),
                arquivo("Zelvarino.ini").contains(QStringLiteral("SHOWHINT=1")) ? QStringLiteral("SHOWHINT=1")
                                                                                : QString(),
                arquivo("deruvuzova.ini").contains(QStringLiteral("port=3128")) ? QStringLiteral("port=3128")
                                                                                : QString()};
    }
};

// The database refuses one of five changes, early or late in the grid, by a trigger
// or by a value too long for its column: nothing of the save stays, the error is
// shown and no success follows; the edits stay in the grid and save whole later.
TEST_F(SalvarConfiguracoes, ARefusedRowUndoesTheWholeSave)
{
    const QString rodape = QStringLiteral("Rua Nova, 5");
    const struct
    {
        const char *nome;
        QStringList falha;     // what makes the database refuse
        QString textoRodape;   // "Rodapé ... Linha 1" as typed
        const char *erro;      // in the error shown
        QStringList remedio;
    } casos[] = {
        {"the first row, in EMPRESA_CONF",
         {QStringLiteral("CREATE EXCEPTION E_SPREAD 'spread recusado'"),
          QStringLiteral("CREATE TRIGGER T_SPREAD FOR EMPRESA_CONF BEFORE INSERT AS BEGIN "
                         "IF (NEW.ST_NOME_CONF = 'boleto.spread') THEN EXCEPTION E_SPREAD; END")},
         rodape, "Impossível cadastrar boleto.spread",
         {QStringLiteral("DROP TRIGGER T_SPREAD"), QStringLiteral("DROP EXCEPTION E_SPREAD")}},
        {"a value too long for its EMPRESA column", {}, QString(201, QLatin1Char('x')), "truncation", {}},
        {"the last row, in the settings store",
         {QStringLiteral("CREATE EXCEPTION E_PORTA 'porta recusada'"),
          QStringLiteral("CREATE TRIGGER T_PORTA FOR ARQUIVO_INI BEFORE INSERT OR UPDATE AS BEGIN "
                         "IF (NEW.ST_VARIAVEL_INI = 'port') THEN EXCEPTION E_PORTA; END")},
         rodape, "porta recusada",
         {QStringLiteral("DROP TRIGGER T_PORTA"), QStringLiteral("DROP EXCEPTION E_PORTA")}},
    };
    const QStringList antes = gravado();
    EXPECT_EQ(antes, (QStringList{"2", "0|", "", "0", "", ""}));

    auto &dialogos = ScriptedDialogs::current();
    AoAbrir configuracoes("TFormConfiguracoesEx", std::function<void(TFormConfiguracoesEx *)>([&](TFormConfiguracoesEx *conf) {
        const auto editar = [conf](const char *titulo, const QString &texto = QString()) {
            const int r = conf->linhaDoTitulo(QString::fromUtf8(titulo));
            conf->editarLinha(r);
            if (!texto.isNull())
                conf->Grade->item(r, TFormConfiguracoesEx::ColValor)->setText(texto);
            return r;
        };
        editar("Spread", QStringLiteral("7"));
        editar("Juros: Pro rata dia");
        editar("Mostrar Composição na Tela Principal");
        const int linhaRodape = editar("Rodapé dos Relatórios e Endereçamento. Linha 1", rodape);
        editar("Proxy:Porta", QStringLiteral("3128"));

        for (const auto &caso : casos) {
            SCOPED_TRACE(caso.nome);
            for (const QString &sql : caso.falha)
                exec(sql);
            conf->Grade->item(linhaRodape, TFormConfiguracoesEx::ColValor)->setText(caso.textoRodape);
            dialogos.reset();
            conf->BtSalvar->click();
            EXPECT_EQ(dialogos.asked().size(), 1);
            EXPECT_TRUE(!dialogos.asked().isEmpty() && dialogos.asked().last().icon == Dialogs::Icon::Error);
            EXPECT_TRUE(dialogos.lastText().contains(QString::fromUtf8(caso.erro))) << dialogos.lastText().toStdString();
            EXPECT_EQ(gravado(), antes);
            // no success to come, and the dialog usable again
            EXPECT_FALSE(conf->TimerSalvando->isActive());
            EXPECT_FALSE(conf->LbSalvando->isVisible());
            EXPECT_TRUE(conf->BtSalvar->isEnabled());
            EXPECT_TRUE(conf->BtFechar->isEnabled());
            EXPECT_EQ(conf->valor(conf->linhaDoTitulo(QStringLiteral("Spread"))), QStringLiteral("7"));
            for (const QString &sql : caso.remedio)
                exec(sql);
        }

        // once nothing refuses them, the same edits are saved whole, each audited
        conf->Grade->item(linhaRodape, TFormConfiguracoesEx::ColValor)->setText(rodape);
        dialogos.reset();
        conf->BtSalvar->click();
        EXPECT_EQ(dialogos.texts(), QStringList());
        EXPECT_TRUE(conf->TimerSalvando->isActive());
        conf->terminarAnimacao();
        EXPECT_EQ(conf->LbSalvando->text(), QStringLiteral("Configurações salvas com sucesso."));
        EXPECT_EQ(gravado(), (QStringList{"7", "1|Rua Nova, 5", "SHOWHINT=1 port=3128", "5", "SHOWHINT=1", "port=3128"}));
        conf->BtFechar->click();
    }));
    acionar(QStringLiteral("Configuracoes1Click"));
    EXPECT_TRUE(configuracoes.visto);
}

} // namespace
