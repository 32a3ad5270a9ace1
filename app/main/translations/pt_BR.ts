<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>Não é possível executar</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>Um programa em execução foi detectado</translation>
    </message>
    <message>
        <source>game_open_countdown</source>
        <translation>Os servidores abrem em</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>O jogo está sendo baixado. Sair do launcher mesmo assim?</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>more</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>more-games</source>
        <translation>Mais jogos</translation>
    </message>
    <message>
        <source>quick_access_more_title</source>
        <translation>Mais links</translation>
    </message>
    <message>
        <source>update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>login</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>store</source>
        <translation>Loja</translation>
    </message>
    <message>
        <source>my-game</source>
        <translation>Meus jogos</translation>
    </message>
    <message>
        <source>begin-downloading-index-file</source>
        <translation>Baixando o índice</translation>
    </message>
    <message>
        <source>game-downloading-status</source>
        <translation>Baixando</translation>
    </message>
    <message>
        <source>download-verifying</source>
        <translation>Verificando arquivos</translation>
    </message>
    <message>
        <source>download-pause</source>
        <translation>Pausado</translation>
    </message>
    <message>
        <source>download-begin</source>
        <translation>Preparando o download</translation>
    </message>
    <message>
        <source>game_file_verifing</source>
        <translation>Verificando os arquivos do jogo</translation>
    </message>
    <message>
        <source>verifying-patch-file</source>
        <translation>Verificando os arquivos de atualização</translation>
    </message>
    <message>
        <source>generating-patch-file</source>
        <translation>Preparando os arquivos de reparo</translation>
    </message>
    <message>
        <source>repairing</source>
        <translation>Reparando</translation>
    </message>
    <message>
        <source>game-is-running-tip</source>
        <translation>%1 está em execução. Feche-o antes de iniciar este jogo.</translation>
    </message>
    <message>
        <source>force_stop_tip</source>
        <translation>Parar o jogo agora? O progresso não salvo será perdido.</translation>
    </message>
    <message>
        <source>force_stop</source>
        <translation>Parar jogo</translation>
    </message>
    <message>
        <source>exit-confirm-reject</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>another_device_game_exit</source>
        <translation>O jogo neste dispositivo foi fechado porque sua conta o iniciou em outro dispositivo. Se não foi você, altere sua senha.</translation>
    </message>
    <message>
        <source>another_device_game_text</source>
        <translation>Sua conta está jogando este jogo em outro dispositivo. Entrar no jogo aqui desconecta o outro dispositivo do jogo. Se não foi você, altere sua senha.</translation>
    </message>
    <message>
        <source>enter_game</source>
        <translation>Entrar no jogo</translation>
    </message>
    <message>
        <source>change_password</source>
        <translation>Alterar senha</translation>
    </message>
    <message>
        <source>qrcode-account</source>
        <translation>Entrar escaneando</translation>
    </message>
    <message>
        <source>authorization-successful</source>
        <translation>Autorizado</translation>
    </message>
    <message>
        <source>login-failed</source>
        <translation>Falha ao entrar</translation>
    </message>
    <message>
        <source>qrcode-desc</source>
        <translation>Abra o leitor do jogo para celular %1 e escaneie o código abaixo</translation>
    </message>
    <message>
        <source>checkout-platform-login</source>
        <translation>Mudar para entrar com uma conta de e-mail ou telefone</translation>
    </message>
    <message>
        <source>the-operation-timed-out, please-try-again.</source>
        <translation>A operação expirou. Tente novamente.</translation>
    </message>
    <message>
        <source>login-has-expired</source>
        <translation>O login não é mais válido</translation>
    </message>
    <message>
        <source>please-scan-the-code-again-to-log-in</source>
        <translation>Escaneie o código novamente para entrar</translation>
    </message>
    <message>
        <source>scan-the-code-again-to-log-in</source>
        <translation>Escanear novamente</translation>
    </message>
    <message>
        <source>login-in-game</source>
        <translation>Entrar no jogo</translation>
    </message>
    <message>
        <source>log_in_using_last_account</source>
        <translation>Entrar diretamente com a conta do último escaneamento</translation>
    </message>
    <message>
        <source>checkout_qr_code</source>
        <translation>Escaneie para entrar com outra conta do celular</translation>
    </message>
    <message>
        <source>after-deletion</source>
        <translation>Após a exclusão, o próximo login precisará de um novo escaneamento. Excluir este registro?</translation>
    </message>
    <message>
        <source>confirm-delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>qrcode-current-account-dialog-button</source>
        <translation>qrcode-current-account-dialog-button</translation>
    </message>
    <message>
        <source>qrcode-current-account-dialog-logout</source>
        <translation>qrcode-current-account-dialog-logout</translation>
    </message>
    <message>
        <source>qrcode-current-account-dialog-mainaccount</source>
        <translation>qrcode-current-account-dialog-mainaccount</translation>
    </message>
    <message>
        <source>log-in-again</source>
        <translation>Entrar novamente</translation>
    </message>
    <message>
        <source>login-verification-failed, please-try-again-later</source>
        <translation>O login por código QR falhou, talvez porque a autorização do celular expirou. Entre novamente no celular e escaneie de novo.</translation>
    </message>
    <message>
        <source>lf_cpu</source>
        <translation>Seu processador não suporta AVX2, necessário para este jogo.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk</source>
        <translation>Este jogo deve ser instalado em um SSD. Escolha uma pasta em um SSD.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu-memory</source>
        <translation>Este jogo precisa de pelo menos 12 GB de memória.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-system-version</source>
        <translation>Este jogo precisa de um sistema operacional mais recente.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-cpu</source>
        <translation>Este jogo não suporta seu processador.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-gpu</source>
        <translation>Este jogo não suporta sua placa de vídeo.</translation>
    </message>
    <message>
        <source>game-configure-requirement</source>
        <translation>Ver requisitos</translation>
    </message>
    <message>
        <source>start _game_directly</source>
        <translation>Iniciar o jogo diretamente</translation>
    </message>
    <message>
        <source>game-is-not-available-in-current-region-tip</source>
        <translation>Este jogo não está disponível na sua região.</translation>
    </message>
    <message>
        <source>got-it</source>
        <translation>Entendi</translation>
    </message>
    <message>
        <source>nubo_game_wait</source>
        <translation>Outro jogo está sendo iniciado no emulador. Aguarde até que ele tenha iniciado.</translation>
    </message>
    <message>
        <source>master_run_wait_tip</source>
        <translation>O emulador está ocupado com outro jogo. Tente novamente quando ele terminar.</translation>
    </message>
    <message>
        <source>nubo_game_exist</source>
        <translation>%1 está em execução no emulador. Feche-o antes de iniciar %2.</translation>
    </message>
    <message>
        <source>game-installing-status</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>download-file-generate</source>
        <translation>Gerando arquivos</translation>
    </message>
    <message>
        <source>university_confirm</source>
        <translation>Verificação de estudante</translation>
    </message>
    <message>
        <source>higher_education_credentials_verified</source>
        <translation>Sua condição de estudante foi verificada</translation>
    </message>
    <message>
        <source>can_not_test_game</source>
        <translation>Esta conta não pode testar este jogo.</translation>
    </message>
    <message>
        <source>test_gamer</source>
        <translation>Apenas jogadores de teste podem jogar este jogo. </translation>
    </message>
    <message>
        <source>login-from-tips</source>
        <translation>Faça login</translation>
    </message>
    <message>
        <source>view-detail</source>
        <translation>Ver detalhes</translation>
    </message>
    <message>
        <source>last_remember_account</source>
        <translation>Última conta conectada</translation>
    </message>
    <message>
        <source>partner01_channel</source>
        <translation>Parceiro 01</translation>
    </message>
    <message>
        <source>partner02_channel</source>
        <translation>Parceiro 02</translation>
    </message>
    <message>
        <source>partner03_channel</source>
        <translation>Parceiro 03</translation>
    </message>
    <message>
        <source>partner04_channel</source>
        <translation>Parceiro 04</translation>
    </message>
    <message>
        <source>partner05_channel</source>
        <translation>Parceiro 05</translation>
    </message>
    <message>
        <source>partner06_channel</source>
        <translation>Parceiro 06</translation>
    </message>
    <message>
        <source>partner07_channel</source>
        <translation>Parceiro 07</translation>
    </message>
    <message>
        <source>partner08_channel</source>
        <translation>Parceiro 08</translation>
    </message>
    <message>
        <source>partner09_channel</source>
        <translation>Parceiro 09</translation>
    </message>
    <message>
        <source>partner10_channel</source>
        <translation>Parceiro 10</translation>
    </message>
    <message>
        <source>partner11_channel</source>
        <translation>Parceiro 11</translation>
    </message>
    <message>
        <source>orlimar_channel</source>
        <translation>Conta Orlimar</translation>
    </message>
    <message>
        <source>normal_channel</source>
        <translation>Outra conta</translation>
    </message>
    <message>
        <source>orlimar_light_channel</source>
        <translation>Conta Orlimar leve</translation>
    </message>
    <message>
        <source>client-check</source>
        <translation>Verificação do cliente do jogo</translation>
    </message>
    <message>
        <source>are-you-sure-to-do-completeness-check</source>
        <translation>Deseja verificar a integridade do pacote? (Este processo pode demorar, tenha paciência)</translation>
    </message>
    <message>
        <source>game-verify-done-with-no-error</source>
        <translation>Verificação concluída, arquivos íntegros.</translation>
    </message>
    <message>
        <source>game-verify-done-with-error</source>
        <translation>Foram encontrados erros nos arquivos do jogo. Clique em confirmar para tentar corrigi-los. (Este processo pode demorar, tenha paciência)</translation>
    </message>
    <message>
        <source>game-repair-operation-warning</source>
        <translation>Depois de iniciado o reparo, não o interrompa até terminar; caso contrário, o cliente do jogo pode não iniciar corretamente.</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>game-repair-done-with-no-error</source>
        <translation>Cliente do jogo reparado com sucesso.</translation>
    </message>
    <message>
        <source>game-repair-done-with-error</source>
        <translation>Falha ao reparar o cliente do jogo.</translation>
    </message>
    <message>
        <source>space_limit_repair_fail_detail</source>
        <translation>Espaço insuficiente (faltam %1). Falha ao reparar o cliente do jogo. Libere espaço em disco e tente novamente.</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Btn</source>
        <translation>Reparar agora</translation>
    </message>
    <message>
        <source>Missing_Game_File_Repair_Text</source>
        <translation>Alguns arquivos do jogo estão faltando, por isso o download não pode continuar. Repare os arquivos do jogo com a função de reparo e depois continue.</translation>
    </message>
    <message>
        <source>game_crash_title</source>
        <translation>O jogo foi encerrado de forma anormal</translation>
    </message>
    <message>
        <source>game_crash_feedback</source>
        <translation>Quero enviar feedback</translation>
    </message>
    <message>
        <source>download-confirm</source>
        <translation>Confirmar download</translation>
    </message>
    <message>
        <source>download-tools-miss</source>
        <translation>O componente de download está faltando. Reinstale o cliente e tente novamente.</translation>
    </message>
    <message>
        <source>download-timeout</source>
        <translation>Tempo de conexão esgotado</translation>
    </message>
    <message>
        <source>disk-space-is-full</source>
        <translation>Espaço em disco insuficiente</translation>
    </message>
    <message>
        <source>error-on-create-folder</source>
        <translation>Falha ao criar a pasta</translation>
    </message>
    <message>
        <source>verify_file_fail_tip</source>
        <translation>Foi encontrada uma anomalia ao verificar os arquivos. Recomenda-se desinstalar o jogo e baixá-lo novamente.</translation>
    </message>
    <message>
        <source>download_abnormal_fail_tip</source>
        <translation>O processo de download foi encerrado de forma anormal e o download foi interrompido. Clique em tentar novamente para continuar o download.</translation>
    </message>
    <message>
        <source>game-update-runtime-error</source>
        <translation>CÓDIGO DE ERRO:%1</translation>
    </message>
    <message>
        <source>game-download-runtime-error</source>
        <translation>Falha no download do jogo. Código de erro: %1</translation>
    </message>
    <message>
        <source>game-update-read-write-error</source>
        <translation>Erro de leitura/gravação de arquivos, provavelmente um processo do jogo que ficou aberto. Feche o processo do jogo no Gerenciador de Tarefas ou reinicie o computador e tente novamente. Código de erro: %1</translation>
    </message>
    <message>
        <source>file_access_fail_tip</source>
        <translation>Não é possível acessar a pasta de instalação do jogo; o download foi pausado. Veja o tutorial e, depois de obter as permissões, continue o download do jogo.</translation>
    </message>
    <message>
        <source>download-param-verify-error</source>
        <translation>Falha na verificação do download. Reinicie o download pelo cliente. Código de erro: %1</translation>
    </message>
    <message>
        <source>downloader-need-upgrade</source>
        <translation>A versão atual é muito antiga. Atualize para a versão mais recente e tente o download novamente.</translation>
    </message>
    <message>
        <source>game-verify-runtime-error</source>
        <translation>Falha na verificação do certificado. Verifique se o horário local está correto. Código de erro: %1</translation>
    </message>
    <message>
        <source>nubo-install-error</source>
        <translation>Falha na instalação do motor do emulador, código de erro: %1</translation>
    </message>
    <message>
        <source>nubo-apkinstall-error</source>
        <translation>Falha na instalação do APK do jogo para celular, código de erro: %1</translation>
    </message>
    <message>
        <source>nubo-launchplayer-error</source>
        <translation>Não foi possível iniciar o motor do emulador. Código de erro: %1</translation>
    </message>
    <message>
        <source>nubo_neterror_tip</source>
        <translation>Erro de download (código de erro %1). Verifique a conexão de rede e tente novamente.</translation>
    </message>
    <message>
        <source>unknown-error</source>
        <translation>Erro desconhecido</translation>
    </message>
    <message>
        <source>vew_instruction</source>
        <translation>Ver tutorial</translation>
    </message>
    <message>
        <source>retry-download</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>download-failure</source>
        <translation>Falha no download</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>please-try-to-release-some-space</source>
        <translation>Libere espaço em disco para continuar a instalação</translation>
    </message>
    <message>
        <source>have-no-enough-space</source>
        <translation>não tem espaço suficiente</translation>
    </message>
    <message>
        <source>space-required</source>
        <translation>Necessário: </translation>
    </message>
    <message>
        <source>available-space</source>
        <translation>Espaço usado: </translation>
    </message>
    <message>
        <source>extra-space-needed</source>
        <translation>São necessários mais %1 de espaço em disco</translation>
    </message>
    <message>
        <source>quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you</source>
        <translation>O cliente não tem permissão para acessar esta pasta. Escolha outro caminho para baixar o jogo.</translation>
    </message>
    <message>
        <source>exit-confirm-title</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>go-upgrade-account</source>
        <translation>Atualizar agora</translation>
    </message>
    <message>
        <source>contact-customer-service</source>
        <translation>Falar com o atendimento</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips</source>
        <translation>O jogo travou inesperadamente, possivelmente por causa de um driver de placa de vídeo desatualizado. Recomenda-se visitar o site oficial da placa de vídeo para atualizar para a versão mais recente antes de continuar jogando. Se o jogo continuar travando após atualizar o driver, entre em contato com nossa equipe de suporte.</translation>
    </message>
    <message>
        <source>force_exit</source>
        <translation>Forçar saída</translation>
    </message>
    <message>
        <source>logout_exit_game_text</source>
        <translation>Foi detectado que ainda há jogos em execução. Para sair da conta é preciso fechar todos os jogos em execução. Você pode fechar o jogo manualmente depois de fechar esta janela ou clicar para forçar a saída.</translation>
    </message>
    <message>
        <source>switch_account_exit_game_text</source>
        <translation>Foi detectado que ainda há jogos em execução. Para trocar de conta é preciso fechar todos os jogos em execução. Você pode fechar o jogo manualmente depois de fechar esta janela ou clicar para forçar a saída.</translation>
    </message>
    <message>
        <source>network-error-title</source>
        <translation>Sem conexão com a internet</translation>
    </message>
    <message>
        <source>network-error</source>
        <translation>Falha na conexão. Verifique suas configurações de rede.</translation>
    </message>
    <message>
        <source>retry-connect</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>please-download-game</source>
        <translation>Baixe o jogo antes de acessar o fórum</translation>
    </message>
    <message>
        <source>cef_system_time_error</source>
        <translation>O horário do sistema está incorreto. Corrija-o e atualize a página.</translation>
    </message>
    <message>
        <source>download-loading</source>
        <translation>Carregando...</translation>
    </message>
    <message>
        <source>download-manager</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>no-download-task-at-this-moment</source>
        <translation>Nenhum download no momento</translation>
    </message>
    <message>
        <source>downloader-download-timeout</source>
        <translation>O download expirou</translation>
    </message>
    <message>
        <source>nubo_space_limit</source>
        <translation>Espaço insuficiente no emulador</translation>
    </message>
    <message>
        <source>downloader-disk-space-is-full</source>
        <translation>Espaço em disco insuficiente</translation>
    </message>
    <message>
        <source>downloader-error-on-create-folder</source>
        <translation>Não foi possível criar a pasta</translation>
    </message>
    <message>
        <source>downloader-md5-check-error</source>
        <translation>Falha na verificação dos arquivos</translation>
    </message>
    <message>
        <source>downloader-unknown-error</source>
        <translation>Falha no download</translation>
    </message>
    <message>
        <source>download-speed</source>
        <translation>Velocidade de download</translation>
    </message>
    <message>
        <source>disk-speed</source>
        <translation>Velocidade do disco</translation>
    </message>
    <message>
        <source>notification-platform</source>
        <translation>Plataforma</translation>
    </message>
    <message>
        <source>notification-interactive</source>
        <translation>Interações</translation>
    </message>
    <message>
        <source>feedback_customer_service_text</source>
        <translation>Feedback e atendimento</translation>
    </message>
    <message>
        <source>zorva-games-viewer</source>
        <translation>Quaylight Viewer</translation>
    </message>
    <message>
        <source>uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>uninstalling</source>
        <translation>Desinstalando</translation>
    </message>
    <message>
        <source>find_games</source>
        <translation>Localizar jogo</translation>
    </message>
    <message>
        <source>find_local_games</source>
        <translation>Procurando jogo local…</translation>
    </message>
    <message>
        <source>following_game_found</source>
        <translation>Busca concluída, jogo encontrado: %1</translation>
    </message>
    <message>
        <source>link_games</source>
        <translation>Vincular jogo</translation>
    </message>
    <message>
        <source>select_directory</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>linked_successfully</source>
        <translation>Vinculado com sucesso</translation>
    </message>
    <message>
        <source>game_linked_successfully</source>
        <translation>Jogo vinculado com sucesso</translation>
    </message>
    <message>
        <source>game_file_not_found</source>
        <translation>Nenhum jogo local encontrado nesta pasta; verifique o caminho e tente novamente</translation>
    </message>
    <message>
        <source>game_file_path_illegal</source>
        <translation>Não é possível localizar jogos nesta pasta. Selecione outra pasta e tente novamente.</translation>
    </message>
    <message>
        <source>game_path_can_not_read</source>
        <translation>O acesso a esta pasta não é permitido. Conceda a permissão e tente novamente.</translation>
    </message>
    <message>
        <source>check_system_limit_tip</source>
        <translation>A versão do seu sistema operacional é muito antiga, &lt;a style='color:#F00;'&gt;o jogo pode não funcionar corretamente&lt;/a&gt;. Atualize seu sistema operacional (Windows 10 versão 1909.1350, Windows 10 2004.789 e 20H2.789 ou superior).</translation>
    </message>
    <message>
        <source>continue-download</source>
        <translation>CONTINUAR</translation>
    </message>
    <message>
        <source>zorvan-update-tips</source>
        <translation>Aviso de atualização de versão</translation>
    </message>
    <message>
        <source>game-must-check-update</source>
        <translation>A versão do cliente está desatualizada. Atualize para a versão mais recente para executar este jogo.</translation>
    </message>
    <message>
        <source>go-to-update</source>
        <translation>Atualizar agora</translation>
    </message>
    <message>
        <source>dialog_title_downloading_tips</source>
        <translation>Atualizando…</translation>
    </message>
    <message>
        <source>upgrade_downloading_tips</source>
        <translation>Estamos baixando a versão mais recente para você. Um aviso aparecerá quando o download terminar.</translation>
    </message>
    <message>
        <source>dialog_title_nospace_tips</source>
        <translation>Falha na atualização</translation>
    </message>
    <message>
        <source>upgrade_nospace_tips</source>
        <translation>Espaço em disco insuficiente. Libere espaço e tente novamente.</translation>
    </message>
    <message>
        <source>click-to-redirect</source>
        <translation>Ir para o link</translation>
    </message>
    <message>
        <source>go-on</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>do-not-show-again</source>
        <translation>Não mostrar novamente</translation>
    </message>
    <message>
        <source>remove-friend</source>
        <translation>Remover amigo</translation>
    </message>
    <message>
        <source>remove-friend-content</source>
        <translation>Tem certeza de que deseja remover este amigo?</translation>
    </message>
    <message>
        <source>remove-friend-ok</source>
        <translation>Remover amigo</translation>
    </message>
    <message>
        <source>signout-tips-title</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>signout-tips-des</source>
        <translation>Tem certeza de que deseja sair?</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>update-password-title</source>
        <translation>Faça login novamente</translation>
    </message>
    <message>
        <source>session-expired-text</source>
        <translation>Sua sessão expirou. Para a segurança da sua conta, faça login novamente.</translation>
    </message>
    <message>
        <source>update-password-text</source>
        <translation>Detectamos que sua senha foi alterada. Para a segurança da sua conta, faça login novamente com a nova senha.</translation>
    </message>
    <message>
        <source>login-kicked-title</source>
        <translation>Aviso de segurança da conta</translation>
    </message>
    <message>
        <source>delete-account-text</source>
        <translation>Foi solicitado o cancelamento da sua conta e você foi desconectado. Se quiser revogar o pedido de cancelamento, faça login novamente.</translation>
    </message>
    <message>
        <source>login-kicked-text-with-url</source>
        <translation>Sua conta foi acessada de outro local, por isso você foi desconectado. Faça login novamente. Se não foi você, &lt;a href='%1' style='color:#42A9FF;'&gt;altere sua senha&lt;/a&gt; o quanto antes.</translation>
    </message>
    <message>
        <source>game_strategy_guide</source>
        <translation>Guia oficial do jogo</translation>
    </message>
    <message>
        <source>data-move-dir</source>
        <translation>Mover pasta de instalação</translation>
    </message>
    <message>
        <source>old-dir</source>
        <translation>Local atual</translation>
    </message>
    <message>
        <source>new-dir</source>
        <translation>Mover conteúdo para</translation>
    </message>
    <message>
        <source>open-dir</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>input-install-dir</source>
        <translation>Digite um caminho de instalação</translation>
    </message>
    <message>
        <source>data-move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>data-move-modify-path</source>
        <translation>Alterar local</translation>
    </message>
    <message>
        <source>data-move-ing</source>
        <translation>Movendo o conteúdo de "%1"...</translation>
    </message>
    <message>
        <source>data-move-success</source>
        <translation>Todo o conteúdo de "%1" foi movido</translation>
    </message>
    <message>
        <source>data-move-failed</source>
        <translation>Falha ao mover o conteúdo de "%1", </translation>
    </message>
    <message>
        <source>data-move-failed-reason-code</source>
        <translation>código de erro %1, %2</translation>
    </message>
    <message>
        <source>data-move-stoping</source>
        <translation>Parando...</translation>
    </message>
    <message>
        <source>data-move-stoped</source>
        <translation>Parado</translation>
    </message>
    <message>
        <source>disk-not-enough</source>
        <translation>espaço livre em disco insuficiente</translation>
    </message>
    <message>
        <source>cache-not-enough</source>
        <translation>espaço livre em disco ou cache da unidade do sistema insuficiente</translation>
    </message>
    <message>
        <source>folder-is-empty</source>
        <translation>Nenhuma pasta informada. Escolha uma pasta.</translation>
    </message>
    <message>
        <source>folder-is-same</source>
        <translation>A pasta nova e a atual são a mesma. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>folder-no-perm</source>
        <translation>O cliente não pode gravar nesta pasta. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>folder-not-invalid</source>
        <translation>Esta pasta não é válida. Digite uma pasta válida.</translation>
    </message>
    <message>
        <source>folder-not-empty</source>
        <translation>Esta pasta não está vazia. Escolha outra pasta.</translation>
    </message>
    <message>
        <source>space-no-enough</source>
        <translation> (espaço insuficiente)</translation>
    </message>
    <message>
        <source>install-path-warning-tips</source>
        <translation>O caminho de instalação não pode conter os seguintes caracteres: .,;{}?&amp;*"&lt;&gt;|%#@^. Escolha outro caminho de instalação.</translation>
    </message>
    <message>
        <source>product_name</source>
        <translation>ZorvaGames</translation>
    </message>
    <message>
        <source>start_app_fail_network_tips</source>
        <translation>Verifique as configurações de proxy, firewall e DNS (veja as &lt;a href="local://faq" style='color:#42A9FF;'&gt;perguntas frequentes&lt;/a&gt;). Se o problema continuar, envie-nos feedback pelo botão abaixo.</translation>
    </message>
    <message>
        <source>start_app_fail_feedback</source>
        <translation>Enviar feedback</translation>
    </message>
    <message>
        <source>select_nubo_download</source>
        <translation>Selecionar a pasta de download do jogo</translation>
    </message>
    <message>
        <source>select-installation-path</source>
        <translation>Selecionar local de instalação</translation>
    </message>
    <message>
        <source>browse</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>install</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>nubo_same_folder_tip</source>
        <translation>Todo jogo para celular é instalado na pasta do motor do emulador; isso não pode ser alterado.</translation>
    </message>
    <message>
        <source>install_path_en_only</source>
        <translation>O caminho de instalação só pode conter letras do alfabeto inglês e números; selecione novamente.</translation>
    </message>
    <message>
        <source>game_dir_error</source>
        <translation>Falha ao criar a pasta do jogo. Tente novamente.</translation>
    </message>
    <message>
        <source>illegal-path-on-game-installation</source>
        <translation>A pasta de instalação é inválida. Escolha outra pasta para a instalação.</translation>
    </message>
    <message>
        <source>confirm-before-creating-passport-title</source>
        <translation>Notificação</translation>
    </message>
    <message>
        <source>install_path_long_tip</source>
        <translation>O caminho de instalação é muito longo (mais de %1 caracteres). Escolha outro caminho de instalação.</translation>
    </message>
    <message>
        <source>same_path_warning_tip</source>
        <translation>Já existe uma pasta com o nome %1 neste caminho. Continuar a instalação pode fazer o jogo não iniciar corretamente.</translation>
    </message>
    <message>
        <source>vorm-folder-tips</source>
        <translation>Existe uma pasta chamada vorm no caminho de instalação. Continuar exclui todo o seu conteúdo antes da instalação. Substituí-la?</translation>
    </message>
    <message>
        <source>dialog_confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>need-space</source>
        <translation>Necessário: </translation>
    </message>
    <message>
        <source>has-space</source>
        <translation>Disponível: </translation>
    </message>
    <message>
        <source>nubo_clean_space_tip</source>
        <translation>Libere algum espaço em disco.</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>apk_install_queue</source>
        <translation>Outro jogo do emulador está sendo baixado. Este começará quando ele terminar.</translation>
    </message>
    <message>
        <source>nubo_update_block</source>
        <translation>O emulador precisa de uma atualização. Feche primeiro o jogo do emulador em execução.</translation>
    </message>
    <message>
        <source>nubo_download_block</source>
        <translation>O emulador precisa de uma atualização, que não pode ser baixada enquanto um jogo do emulador está em execução. Feche o jogo primeiro.</translation>
    </message>
    <message>
        <source>the_brindle_editor_is_running</source>
        <translation>O editor está em execução. Feche-o antes de atualizar o jogo.</translation>
    </message>
    <message>
        <source>uninstall-tips</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>uninstall-tips-content</source>
        <translation>O jogo está ocupado. Ele será desinstalado assim que terminar.</translation>
    </message>
    <message>
        <source>sure-to-uninstall-{}</source>
        <translation>Tem certeza de que deseja desinstalar?</translation>
    </message>
    <message>
        <source>will-delete-this-game-from-you-system</source>
        <translation>Esta ação pode excluir o jogo do seu sistema</translation>
    </message>
    <message>
        <source>hide-game-title</source>
        <translation>Tem certeza de que deseja ocultar este jogo?</translation>
    </message>
    <message>
        <source>hide-game-content</source>
        <translation>Os jogos ocultos podem ser encontrados novamente em Configurações.</translation>
    </message>
    <message>
        <source>hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>my_game_network_tools_title</source>
        <translation>Diagnóstico de rede</translation>
    </message>
    <message>
        <source>game_settings</source>
        <translation>Configurações do jogo</translation>
    </message>
    <message>
        <source>not-allowed-to-repair-becuse-of-updating</source>
        <translation>O jogo tem uma atualização; atualize-o antes de repará-lo.</translation>
    </message>
    <message>
        <source>game_crash_repair_check_tip</source>
        <translation>O travamento pode ter sido causado por arquivos do jogo danificados. Os arquivos serão verificados.</translation>
    </message>
    <message>
        <source>mc_root_uninstall_tip</source>
        <translation>O jogo está instalado na raiz de uma unidade; desinstalá-lo pode danificar outros arquivos. Entre em contato com o atendimento.</translation>
    </message>
    <message>
        <source>game_crash_tip</source>
        <translation>O jogo travou</translation>
    </message>
    <message>
        <source>graphics-card-driver-version-low-tips2</source>
        <translation>Seu driver de vídeo pode estar desatualizado. Atualize-o.</translation>
    </message>
    <message>
        <source>check-file</source>
        <translation>Abrir a pasta do jogo</translation>
    </message>
    <message>
        <source>browse-local-file</source>
        <translation>Ver capturas de tela</translation>
    </message>
    <message>
        <source>multi-game</source>
        <translation>Abrir outra instância</translation>
    </message>
    <message>
        <source>hide-this-game</source>
        <translation>Ocultar este jogo</translation>
    </message>
    <message>
        <source>repair-game</source>
        <translation>Reparar jogo</translation>
    </message>
    <message>
        <source>game_file_miss_tip</source>
        <translation>A pasta do jogo não foi encontrada.</translation>
    </message>
    <message>
        <source>uninstall_pop_up_button</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>game-version</source>
        <translation>Versão: </translation>
    </message>
    <message>
        <source>new_version</source>
        <translation>Versão mais recente: </translation>
    </message>
    <message>
        <source>my_version</source>
        <translation>Minha versão: </translation>
    </message>
    <message>
        <source>is_still_probe_when_downloading</source>
        <translation>Há um download em andamento. Executar o diagnóstico de rede mesmo assim?</translation>
    </message>
    <message>
        <source>download_nubo_tip</source>
        <translation>Baixando o emulador</translation>
    </message>
    <message>
        <source>download_apk_tip</source>
        <translation>Baixando o pacote do jogo</translation>
    </message>
    <message>
        <source>apk_error_restart</source>
        <translation>O jogo parou inesperadamente no emulador. Reiniciá-lo?</translation>
    </message>
    <message>
        <source>restart_tip</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>nubo_exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>nubo_divuzu_exit_tip</source>
        <translation>Outro programa está usando o motor do emulador. Feche-o e tente novamente.</translation>
    </message>
    <message>
        <source>install_nubo_tip</source>
        <translation>Instalando o emulador…</translation>
    </message>
    <message>
        <source>install_apk_tip</source>
        <translation>Instalando o jogo no emulador…</translation>
    </message>
    <message>
        <source>empty-digest-info</source>
        <translation>Nenhuma mensagem</translation>
    </message>
    <message>
        <source>fail-digest-info</source>
        <translation>Falha ao carregar</translation>
    </message>
    <message>
        <source>update-complete</source>
        <translation>Atualização concluída</translation>
    </message>
    <message>
        <source>install_complete</source>
        <translation>Instalação concluída</translation>
    </message>
    <message>
        <source>download-complete</source>
        <translation>Download concluído</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr</source>
        <translation>A pasta escolhida está em um disco rígido, onde o jogo pode ficar lento. Instalar no SSD em vez disso?</translation>
    </message>
    <message>
        <source>game-tarnfell-is-running-tip</source>
        <translation>game-tarnfell-is-running-tip</translation>
    </message>
    <message>
        <source>game-tarnfell-is-downloading-tip</source>
        <translation>game-tarnfell-is-downloading-tip</translation>
    </message>
    <message>
        <source>message-prompt</source>
        <translation>message-prompt</translation>
    </message>
    <message>
        <source>low_gpu_tips</source>
        <translation>low_gpu_tips</translation>
    </message>
    <message>
        <source>tarnfell-fix-tips</source>
        <translation>tarnfell-fix-tips</translation>
    </message>
    <message>
        <source>free-trial-has-been-ended</source>
        <translation>Seu teste gratuito terminou.</translation>
    </message>
    <message>
        <source>trail-end-content</source>
        <translation>Se quiser continuar jogando, vá à loja e compre o jogo.</translation>
    </message>
    <message>
        <source>buy-game</source>
        <translation>COMPRAR JOGO</translation>
    </message>
    <message>
        <source>pay-dialog-title</source>
        <translation>Pagar</translation>
    </message>
    <message>
        <source>logining</source>
        <translation>Entrando…</translation>
    </message>
    <message>
        <source>login-success</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>login-page-obtain-failed</source>
        <translation>Falha ao entrar, tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>outer-account-login-content</source>
        <translation>Conclua o login no seu navegador.</translation>
    </message>
    <message>
        <source>Preparing the Quaylight Launcher</source>
        <translation>Preparing the Quaylight Launcher</translation>
    </message>
    <message>
        <source>title-hidden-games</source>
        <translation>Jogos ocultos</translation>
    </message>
    <message>
        <source>hidden-game-remove</source>
        <translation>Deixar de ocultar</translation>
    </message>
    <message>
        <source>reboot-now</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>select_dir</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>switch-language-header</source>
        <translation>Mudar idioma</translation>
    </message>
    <message>
        <source>switch-language-content</source>
        <translation>A mudança de idioma exige reiniciar para ter efeito</translation>
    </message>
    <message>
        <source>english</source>
        <translation>English</translation>
    </message>
    <message>
        <source>germany</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>spain</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>france</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>italy</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>japan</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>korea</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>brazil</source>
        <translation>Português-Brasil</translation>
    </message>
    <message>
        <source>russianfederation</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>thailand</source>
        <translation>ไทย</translation>
    </message>
    <message>
        <source>indonesia</source>
        <translation>Indonesian</translation>
    </message>
    <message>
        <source>vietnam</source>
        <translation>Tiếng Việt</translation>
    </message>
    <message>
        <source>malaysia</source>
        <translation>Malay</translation>
    </message>
    <message>
        <source>chinatainwan</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>simplified-chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>allow-to-find</source>
        <translation>Permitir que outros usuários me encontrem pelo nome ou conta de e-mail</translation>
    </message>
    <message>
        <source>application</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>auto-run</source>
        <translation>Executar ao iniciar o computador</translation>
    </message>
    <message>
        <source>client_log</source>
        <translation>Logs do cliente</translation>
    </message>
    <message>
        <source>close-app</source>
        <translation>Ao fechar a janela</translation>
    </message>
    <message>
        <source>create-qtrender-file</source>
        <translation>Criar o arquivo QtRender</translation>
    </message>
    <message>
        <source>delete-account-entry</source>
        <translation>Excluir conta</translation>
    </message>
    <message>
        <source>do_not_exit_upload_log_page</source>
        <translation>Envio em andamento; não saia desta página para garantir o sucesso</translation>
    </message>
    <message>
        <source>download-setting-speed-control</source>
        <translation>Limitar a velocidade</translation>
    </message>
    <message>
        <source>download-setting-speed-tips</source>
        <translation>(clique abaixo para alterar a velocidade)</translation>
    </message>
    <message>
        <source>download-settings</source>
        <translation>Configurações de download</translation>
    </message>
    <message>
        <source>exit-app</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>friend-and-chat</source>
        <translation>Amigos</translation>
    </message>
    <message>
        <source>hide-status</source>
        <translation>Ocultar status on-line</translation>
    </message>
    <message>
        <source>operation-failed</source>
        <translation>Falha na operação</translation>
    </message>
    <message>
        <source>other-settings</source>
        <translation>Outras configurações</translation>
    </message>
    <message>
        <source>privacy-policy</source>
        <translation>Política de Privacidade</translation>
    </message>
    <message>
        <source>see-profile-all-user</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>see-profile-only-friend</source>
        <translation>Somente amigos</translation>
    </message>
    <message>
        <source>see-profile-title</source>
        <translation>Quem pode ver meu perfil de jogo</translation>
    </message>
    <message>
        <source>setting-application</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>setting-friend</source>
        <translation>Amigos</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>show-desk-notification</source>
        <translation>Ativar notificações na área de trabalho</translation>
    </message>
    <message>
        <source>start_upload_log</source>
        <translation>Iniciar envio dos logs</translation>
    </message>
    <message>
        <source>the_issue_log_does_not_contain_sensitive_information</source>
        <translation>O log de problemas não contém informações pessoais sensíveis e é usado apenas para solucionar problemas</translation>
    </message>
    <message>
        <source>third-party-copyright</source>
        <translation>Direitos autorais de terceiros</translation>
    </message>
    <message>
        <source>to-all</source>
        <translation>Ocultar status de todos os usuários</translation>
    </message>
    <message>
        <source>to-friend</source>
        <translation>Ocultar dos amigos</translation>
    </message>
    <message>
        <source>to-minimize</source>
        <translation>Minimizar para a bandeja</translation>
    </message>
    <message>
        <source>to-stanger</source>
        <translation>Ocultar de quem não é amigo</translation>
    </message>
    <message>
        <source>upload_log</source>
        <translation>Enviar logs</translation>
    </message>
    <message>
        <source>uploaded</source>
        <translation>Envio concluído</translation>
    </message>
    <message>
        <source>uploading</source>
        <translation>Enviando</translation>
    </message>
    <message>
        <source>user-protocol</source>
        <translation>Contrato do Usuário</translation>
    </message>
    <message>
        <source>version</source>
        <translation>Versão </translation>
    </message>
    <message>
        <source>view-hidden-games</source>
        <translation>Ver jogos ocultos</translation>
    </message>
    <message>
        <source>view_client_log</source>
        <translation>Ver logs do cliente</translation>
    </message>
    <message>
        <source>we-have-a-new-version-go-ahead-and-update-it</source>
        <translation>Nova versão disponível, atualize agora</translation>
    </message>
    <message>
        <source>window-splash-setting-tips</source>
        <translation>(marque se a janela do cliente piscar em verde)</translation>
    </message>
    <message>
        <source>emberstone</source>
        <translation>Emberstone</translation>
    </message>
    <message>
        <source>oakclassic</source>
        <translation>Oak Classic</translation>
    </message>
    <message>
        <source>game_volume</source>
        <translation>Edição</translation>
    </message>
    <message>
        <source>game_volume_dot</source>
        <translation>:</translation>
    </message>
    <message>
        <source>game_package_size</source>
        <translation>Pacote</translation>
    </message>
    <message>
        <source>install_game_path</source>
        <translation>Pasta de instalação</translation>
    </message>
    <message>
        <source>device-low</source>
        <translation>Para placas de vídeo antigas</translation>
    </message>
    <message>
        <source>nubo_support_tip</source>
        <translation>Este jogo roda no emulador Android</translation>
    </message>
    <message>
        <source>additional-title</source>
        <translation>DLC (%1)</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>dlc-start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>managerment</source>
        <translation>Gerenciar</translation>
    </message>
    <message>
        <source>network_tools_title</source>
        <translation>Ferramenta de diagnóstico de rede</translation>
    </message>
    <message>
        <source>network_tools_start_desc</source>
        <translation>Clique no botão para iniciar o diagnóstico agora</translation>
    </message>
    <message>
        <source>network_tools_testing_desc</source>
        <translation>Testando</translation>
    </message>
    <message>
        <source>network_tools_result_normal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnóstico concluído, &lt;span style='color:#13C26B; '&gt;resultados normais&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_result_abnormal_desc</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body style='color:#F5F5F5;'&gt;&lt;p align='center'&gt;Diagnóstico concluído, &lt;span style='color:#E5454D; '&gt;há %1 anomalias&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_desc</source>
        <translation>Se o download continuar com problemas, recomendamos usar a ferramenta “sonda do navegador” abaixo para um diagnóstico mais detalhado</translation>
    </message>
    <message>
        <source>network_tools_browser_probe_open</source>
        <translation>Sonda do navegador</translation>
    </message>
    <message>
        <source>network_tools_feedback_open</source>
        <translation>Enviar feedback</translation>
    </message>
    <message>
        <source>no-game-here</source>
        <translation>Ainda não há jogos aqui</translation>
    </message>
    <message>
        <source>you-have-not-bought-any-game-yet-go-to-store-and-check-it-out</source>
        <translation>Você ainda não comprou nenhum jogo. Vá até a loja e confira.</translation>
    </message>
    <message>
        <source>go-to-store</source>
        <translation>Ir para a loja</translation>
    </message>
    <message>
        <source>You-are-not-logged-in</source>
        <translation>Você não está conectado</translation>
    </message>
    <message>
        <source>Please-log-in-to-check-your-games</source>
        <translation>Entre para ver seus jogos</translation>
    </message>
    <message>
        <source>start-game</source>
        <translation>Jogar</translation>
    </message>
    <message>
        <source>start-game-ex</source>
        <translation>Entrar no jogo</translation>
    </message>
    <message>
        <source>start-game-qrcode</source>
        <translation>Jogar com código</translation>
    </message>
    <message>
        <source>download</source>
        <translation>Baixar</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>verifying</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>game-loading</source>
        <translation>Carregando</translation>
    </message>
    <message>
        <source>continue-update</source>
        <translation>Retomar atualização</translation>
    </message>
    <message>
        <source>started</source>
        <translation>Em execução</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>continue-repair</source>
        <translation>Retomar reparo</translation>
    </message>
    <message>
        <source>installing</source>
        <translation>Instalando</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>Indisponível</translation>
    </message>
    <message>
        <source>offline_hover</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>removing</source>
        <translation>Removendo</translation>
    </message>
    <message>
        <source>reserved-has-launched</source>
        <translation>Seu jogo saiu</translation>
    </message>
    <message>
        <source>auto-open-game</source>
        <translation>Abrir o jogo após o download</translation>
    </message>
    <message>
        <source>auto-update-game</source>
        <translation>Abrir o jogo após a atualização</translation>
    </message>
    <message>
        <source>game-is-downloading-tip</source>
        <translation>Baixando, faltam %1 min.</translation>
    </message>
    <message>
        <source>game-is-updating-tip</source>
        <translation>O jogo está sendo atualizado.</translation>
    </message>
    <message>
        <source>after-checking-log-in-119</source>
        <translation>Após a verificação, entre com sua conta do jogo</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-v2</source>
        <translation>Após a verificação, entre com seu número de telefone</translation>
    </message>
    <message>
        <source>after-checking-log-in-using-mobile-account-by-default</source>
        <translation>Após a verificação, o acesso é feito pelo número de telefone por padrão</translation>
    </message>
    <message>
        <source>remove_game_tips</source>
        <translation>Este jogo foi retirado</translation>
    </message>
    <message>
        <source>ztype_game</source>
        <translation>Jogo web</translation>
    </message>
    <message>
        <source>show-main-window</source>
        <translation>Mostrar janela principal</translation>
    </message>
    <message>
        <source>zorva_search</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>view_more_result</source>
        <translation>Ver mais resultados</translation>
    </message>
    <message>
        <source>no_search_result</source>
        <translation>Nenhum resultado encontrado</translation>
    </message>
    <message>
        <source>exit_kill_game_text</source>
        <translation>Ainda há jogos em execução. Sair do cliente vai fechá-los. Sair mesmo assim?</translation>
    </message>
    <message>
        <source>sign-out-success</source>
        <translation>Sessão encerrada</translation>
    </message>
    <message>
        <source>game-has-been-restored-tip</source>
        <translation>O jogo foi restaurado na sua biblioteca</translation>
    </message>
    <message>
        <source>operation-success</source>
        <translation>Operação concluída</translation>
    </message>
    <message>
        <source>my-account</source>
        <translation>Minha conta</translation>
    </message>
    <message>
        <source>switch-account</source>
        <translation>Trocar de conta</translation>
    </message>
    <message>
        <source>message-center</source>
        <translation>Mensagens</translation>
    </message>
    <message>
        <source>not-allowed-logout-when-extracting-files</source>
        <translation>Os arquivos do jogo estão sendo extraídos. Saia quando terminar.</translation>
    </message>
    <message>
        <source>nubo_account_block_tip</source>
        <translation>Um jogo do emulador está sendo baixado. Troque de conta ou saia quando o download terminar.</translation>
    </message>
    <message>
        <source>nubo_runtime_error</source>
        <translation>O emulador do jogo parou com um erro. Inicie o jogo novamente.</translation>
    </message>
    <message>
        <source>When-upgrading-the-old-version-will-be-uninstalled-and-the-new-version-will-be-installed-Is-it-an-upgrade-The-new-version-features-upgraded-graphics-and-richer-content-so-we-recommend-upgrading</source>
        <translation>When-upgrading-the-old-version-will-be-uninstalled-and-the-new-version-will-be-installed-Is-it-an-upgrade-The-new-version-features-upgraded-graphics-and-richer-content-so-we-recommend-upgrading</translation>
    </message>
    <message>
        <source>download-tips</source>
        <translation>download-tips</translation>
    </message>
    <message>
        <source>upgrade-tips</source>
        <translation>upgrade-tips</translation>
    </message>
    <message>
        <source>The-new-version-features-upgraded-graphics-and-richer-content-Should-we-switch-to-Tarn-Fell-After-downloading-the-new-version-you-can-switch-back-to-the-old-version-within-the-game</source>
        <translation>The-new-version-features-upgraded-graphics-and-richer-content-Should-we-switch-to-Tarn-Fell-After-downloading-the-new-version-you-can-switch-back-to-the-old-version-within-the-game</translation>
    </message>
    <message>
        <source>no-tips-again</source>
        <translation>no-tips-again</translation>
    </message>
    <message>
        <source>system-version-waring-tips</source>
        <translation>system-version-waring-tips</translation>
    </message>
    <message>
        <source>If-you-cancel-you-will-need-to-click-to-switch-again-in-the-game-Do-you-want-to-cancel-the-download</source>
        <translation>If-you-cancel-you-will-need-to-click-to-switch-again-in-the-game-Do-you-want-to-cancel-the-download</translation>
    </message>
    <message>
        <source>k6_avx_tips</source>
        <translation>Este computador não tem o conjunto de instruções AVX ativado, então o jogo não pode iniciar. Continuar mesmo assim?</translation>
    </message>
    <message>
        <source>k6_no_go_on</source>
        <translation>Não continuar</translation>
    </message>
    <message>
        <source>k6_start_dx11</source>
        <translation>O jogo travou várias vezes com DirectX 12. Iniciar com DirectX 11?</translation>
    </message>
    <message>
        <source>k6_no_change</source>
        <translation>Não mudar</translation>
    </message>
    <message>
        <source>k6_change</source>
        <translation>Mudar</translation>
    </message>
    <message>
        <source>k6_medium_game_installed</source>
        <translation>As edições rápida e padrão podem coexistir. A edição padrão está instalada; instalar também a edição rápida?</translation>
    </message>
    <message>
        <source>k6_fast_game_installed</source>
        <translation>As edições rápida e padrão podem coexistir. A edição rápida está instalada; instalar também a edição padrão?</translation>
    </message>
    <message>
        <source>k6_go_to_install_mid</source>
        <translation>Este computador é potente o bastante para a edição padrão, com gráficos melhores. Mudar para ela?</translation>
    </message>
    <message>
        <source>k6_go_to_install_low</source>
        <translation>Este computador está sobrecarregado; a edição rápida roda com mais fluidez. Mudar para ela?</translation>
    </message>
    <message>
        <source>k6_long_path</source>
        <translation>O caminho de instalação é longo demais. Escolha outra pasta de instalação.</translation>
    </message>
    <message>
        <source>download_patch_service</source>
        <translation>Baixando o serviço de atualização</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr0</source>
        <translation>Por favor, não instale em um disco rígido: o jogo vai travar e carregar devagar.</translation>
    </message>
    <message>
        <source>game-install-restriction-on-ssd-disk-kr1</source>
        <translation>Recomenda-se um SSD: rápido e fluido. Escolher outra pasta?</translation>
    </message>
    <message>
        <source>remove-perticular-attention</source>
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>set-as-perticular-attention</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>add-friends</source>
        <translation>Adicionar amigos</translation>
    </message>
    <message>
        <source>add-friends-placeholdertext</source>
        <translation>Digite o nome de perfil ou o e-mail do seu amigo</translation>
    </message>
    <message>
        <source>addfriend-request</source>
        <translation>Adicionar amigo</translation>
    </message>
    <message>
        <source>request-success</source>
        <translation>Solicitação enviada</translation>
    </message>
    <message>
        <source>request-added-friend</source>
        <translation>Vocês são amigos</translation>
    </message>
    <message>
        <source>no-search-result-tips</source>
        <translation>Nenhum usuário corresponde à sua pesquisa</translation>
    </message>
    <message>
        <source>been-copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>friend-requests</source>
        <translation>Solicitações de amizade</translation>
    </message>
    <message>
        <source>no-request-tips</source>
        <translation>Nenhuma solicitação ainda</translation>
    </message>
    <message>
        <source>agree</source>
        <translation>Aceitar</translation>
    </message>
    <message>
        <source>friend-requests-approve</source>
        <translation>Solicitação aceita</translation>
    </message>
    <message>
        <source>myself</source>
        <translation>Eu</translation>
    </message>
    <message>
        <source>online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>game_online</source>
        <translation>Jogando</translation>
    </message>
    <message>
        <source>user_game_online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>device_online_no_text</source>
        <translation>%1 dispositivos online</translation>
    </message>
    <message>
        <source>game_profile</source>
        <translation>Perfil de jogo</translation>
    </message>
    <message>
        <source>playing</source>
        <translation>Jogando</translation>
    </message>
    <message>
        <source>zorvan-update</source>
        <translation>zorvan-update</translation>
    </message>
    <message>
        <source>upgrade-newversion</source>
        <translation>Versão mais recente</translation>
    </message>
    <message>
        <source>upgrade-upgrading</source>
        <translation>Atualizando</translation>
    </message>
    <message>
        <source>upgrade-exit-title</source>
        <translation>Cancelar atualização</translation>
    </message>
    <message>
        <source>upgrade-exit-text</source>
        <translation>Tem certeza de que deseja cancelar a atualização?</translation>
    </message>
    <message>
        <source>upgrade-exit-exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>k6_check_game</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>k6_check_patch</source>
        <translation>Verificando atualizações</translation>
    </message>
    <message>
        <source>k6_downloading</source>
        <translation>Baixando</translation>
    </message>
    <message>
        <source>k6_download_paused</source>
        <translation>Pausado</translation>
    </message>
    <message>
        <source>k6_install_game</source>
        <translation>Instalar</translation>
    </message>
    <message>
        <source>k6_tarujianghu</source>
        <translation>Jogar</translation>
    </message>
    <message>
        <source>scan_code_to_log_game</source>
        <translation>Escanear para entrar</translation>
    </message>
    <message>
        <source>k6_zhengzaijianghu</source>
        <translation>Jogando</translation>
    </message>
    <message>
        <source>k6_update_game</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>k6_cleaning</source>
        <translation>Limpando</translation>
    </message>
    <message>
        <source>k6_select_resources</source>
        <translation>Padrão de recursos:</translation>
    </message>
    <message>
        <source>k6_hardware_configuration</source>
        <translation>Referência de hardware</translation>
    </message>
    <message>
        <source>k6_available_space</source>
        <translation>Espaço livre: </translation>
    </message>
    <message>
        <source>k6_resource</source>
        <translation>Recursos escolhidos:</translation>
    </message>
    <message>
        <source>k6_stable_mode</source>
        <translation>Modo estável (se o jogo não iniciar)</translation>
    </message>
    <message>
        <source>k6_dx_change</source>
        <translation>Requisitos de hardware menores</translation>
    </message>
    <message>
        <source>k6_read_agreement</source>
        <translation>Li e aceito </translation>
    </message>
    <message>
        <source>k6_agreement</source>
        <translation>o acordo do jogo</translation>
    </message>
    <message>
        <source>k6_download_tips1</source>
        <translation>O jogo está sendo baixado, aguarde. Enquanto isso você pode </translation>
    </message>
    <message>
        <source>k6_download_tips2</source>
        <translation>entrar agora</translation>
    </message>
    <message>
        <source>account_button_tip</source>
        <translation>Entrar no ZorvaGames</translation>
    </message>
    <message>
        <source>path_select_fast_disk_tip</source>
        <translation>Escolha uma pasta em um disco rápido</translation>
    </message>
    <message>
        <source>cpu_check_passed_tip</source>
        <translation>Seu processador atende aos requisitos</translation>
    </message>
    <message>
        <source>account_menu_button_tip</source>
        <translation>Conta e configurações</translation>
    </message>
    <message>
        <source>download_button_tip</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>upgrade_button_tip</source>
        <translation>Reinicie para atualizar o ZorvaGames</translation>
    </message>
    <message>
        <source>friends_entry_tip</source>
        <translation>Amigos</translation>
    </message>
    <message>
        <source>feedback_button_tip</source>
        <translation>Feedback</translation>
    </message>
</context>
</TS>
