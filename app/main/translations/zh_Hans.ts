<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>KIV</name>
    <message>
        <source>can-not-run</source>
        <translation>无法运行</translation>
    </message>
    <message>
        <source>an-instance-is-running</source>
        <translation>检测到已有正在运行的程序</translation>
    </message>
    <message>
        <source>k6_exit_tips</source>
        <translation>游戏正在下载中，确定要退出启动器吗？</translation>
    </message>
    <message>
        <source>dialog_title_tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>confirm</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
